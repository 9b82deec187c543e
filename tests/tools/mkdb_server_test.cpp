// velmora-mkdb --database: word databases made on a PostgreSQL server from
// the sources, and copies of SQLite word databases (--from) with every row,
// in its order, or with nothing at all.
#include <optional>

#include "engines.h"

using namespace testing_support;

// A word database made from the demo list, and an empty database on the
// test server, without tables, that velmora-mkdb fills.
class MkdbServer : public ::testing::Test {
protected:
    void SetUp() override {
        NEEDS_SERVER();
        server.emplace(false);
        ASSERT_EQ(testing_support::mkdb("demo.mdb --demo --facts"), 0);
    }
    int mkdb(const std::string& args, std::string* said = nullptr) {
        return testing_support::mkdb("--database '" + server->where() + "' " + args, said);
    }
    TempDb tmp;
    std::optional<PgTestDb> server;
    std::string out;
};

TEST_F(MkdbServer, FromCopiesEveryRowInItsOrderAndTheProgramFindsThem) {
    // A row with a tab, a backslash, a newline and no values survives COPY,
    // and rows past the first megabyte sent.
    store::Connection("demo.mdb")
        .exec(
            "INSERT INTO T_Ord (Ord, Notat, Star) VALUES ('A' || char(9) || 'B\\C' || char(10) || 'D', NULL, '\\N');"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
            "INSERT INTO T_Ord(Ord) SELECT 'W' || i FROM n");
    ASSERT_EQ(mkdb("--from demo.mdb", &out), 0) << out;
    EXPECT_NE(out.find("Made " + server->name() + " on "), std::string::npos) << out;
    for (auto [table, cols] : {std::pair{"T_Ord", "Ord, Notat, Star"},
                               {"T_Kategori", "Kategori"},
                               {"T_OrdKategori", "Ord, Kategori, Notat"},
                               {"T_OrdSynonym", "Ord, Synonym, Notat"},
                               {"T_Verdi", "Verdi, Notat"},
                               {"T_OrdVerdi", "Ord, Verdi, Notat"}}) {
        const std::string sql = std::string("SELECT ") + cols + " FROM " + table + " ORDER BY ";
        EXPECT_EQ(server->rows(sql + "id"), fileRows("demo.mdb", sql + "rowid")) << table;
    }
    EXPECT_EQ(server->open().Categories(), store::Database("demo.mdb").Categories());
    // A database that holds the tables already is left as it is.
    ASSERT_EQ(mkdb("--from demo.mdb", &out), 1);
    EXPECT_NE(out.find("holds word tables already"), std::string::npos) << out;
    EXPECT_EQ(server->rows("SELECT count(*) FROM T_Ord"), fileRows("demo.mdb", "SELECT count(*) FROM T_Ord"));
}

TEST_F(MkdbServer, ACopyTheServerRefusesLeavesTheDatabaseEmpty) {
    // A text that is no UTF-8: the server takes none of it.
    store::Connection("demo.mdb")
        .prepare("INSERT INTO T_OrdSynonym (Ord, Synonym) VALUES ('BIG', ?1)")
        .bind(1, "L\xe5RGE")
        .run();
    EXPECT_EQ(mkdb("--from demo.mdb", &out), 1);
    EXPECT_NE(out.find("invalid byte sequence"), std::string::npos) << out;
    EXPECT_TRUE(server->rows("SELECT tablename FROM pg_tables WHERE schemaname = 'public'").empty());
    // A word held twice in a file is copied once, and said so.
    store::Connection("demo.mdb")
        .exec(
            "DELETE FROM T_OrdSynonym WHERE rowid = (SELECT max(rowid) FROM T_OrdSynonym);"
            "INSERT INTO T_Ord (Ord) VALUES ('BIG')");
    ASSERT_EQ(mkdb("--from demo.mdb", &out), 0) << out;
    EXPECT_NE(out.find("Left out 1 rows of T_Ord that repeat an earlier row's word"), std::string::npos) << out;
    EXPECT_EQ(server->rows("SELECT count(*) FROM T_Ord WHERE Ord = 'BIG'"), Rows({{"1"}}));
    EXPECT_EQ(server->rows("SELECT count(*) FROM T_OrdSynonym"),
              fileRows("demo.mdb", "SELECT count(*) FROM T_OrdSynonym"));
}

TEST_F(MkdbServer, SourcesFillAServerAndOddArgumentsAreRefused) {
    ASSERT_EQ(mkdb("--demo", &out), 0) << out;
    const std::string big = "SELECT count(*) FROM T_OrdSynonym WHERE Ord = 'BIG'";
    EXPECT_EQ(server->rows(big), fileRows("demo.mdb", big));
    // Arguments that make no sense together, and a password, are refused.
    EXPECT_EQ(mkdb("--from demo.mdb --demo"), 2);
    EXPECT_EQ(testing_support::mkdb("--database postgresql://anna:s3cret@localhost/x --demo", &out), 1);
    EXPECT_EQ(out.find("s3cret"), std::string::npos) << out;
}
