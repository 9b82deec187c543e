// velmora-mkdb --database: word databases made on a PostgreSQL server from
// the sources, and copies of SQLite word databases (--from) with every row,
// in its order, or with nothing at all.
#include <unistd.h>

#include <filesystem>

#include "engines.h"
#include "store/pg.h"
#include "store/pg_words.h"

using testing_support::PgAdmin;
using testing_support::PgTestDb;
using testing_support::Rows;

using testing_support::fileRows;
using testing_support::mkdb;

namespace {

// An empty database on the test server, without tables.
struct EmptyServerDb {
    std::string name;
    std::string conninfo;
    explicit EmptyServerDb(const std::string& n) : name(n + std::to_string(::getpid())) {
        store::pg::Connection admin(PgAdmin());
        admin.exec("DROP DATABASE IF EXISTS " + name);
        admin.exec("CREATE DATABASE " + name);
        conninfo = PgAdmin() + " dbname=" + name;
    }
    ~EmptyServerDb() {
        try {
            store::pg::Connection(PgAdmin()).exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        } catch (const std::exception&) {}
    }
    Rows rows(const std::string& sql) { return testing_support::serverRows(conninfo, sql); }
    // velmora-mkdb --database on this database, with `args`.
    int mkdb(const std::string& args, std::string* out = nullptr) {
        return testing_support::mkdb("--database '" + conninfo + "' " + args, out);
    }
};

const char* kTableColumns[][2] = {
    {"T_Ord", "Ord, Notat, Star"},           {"T_Kategori", "Kategori"},  {"T_OrdKategori", "Ord, Kategori, Notat"},
    {"T_OrdSynonym", "Ord, Synonym, Notat"}, {"T_Verdi", "Verdi, Notat"}, {"T_OrdVerdi", "Ord, Verdi, Notat"}};

}  // namespace

TEST(MkdbServer, FromCopiesEveryRowInItsOrderAndTheProgramFindsThem) {
    NEEDS_SERVER();
    testing_support::TempDb tmp;
    ASSERT_EQ(mkdb("demo.mdb --demo --facts"), 0);
    // A row with a tab, a backslash, a newline and no values survives COPY.
    {
        store::Connection c("demo.mdb");
        c.prepare("INSERT INTO T_Ord (Ord, Notat, Star) VALUES (?1, NULL, ?2)")
            .bind(1, "A\tB\\C\nD")
            .bind(2, "\\N")
            .run();
    }
    EmptyServerDb server("velmora_from_");
    std::string out;
    ASSERT_EQ(server.mkdb("--from demo.mdb", &out), 0) << out;
    EXPECT_NE(out.find("Made " + server.name + " on "), std::string::npos) << out;
    for (auto [table, cols] : kTableColumns) {
        const std::string sql = std::string("SELECT ") + cols + " FROM " + table + " ORDER BY ";
        EXPECT_EQ(server.rows(sql + "id"), fileRows("demo.mdb", sql + "rowid")) << table;
    }
    store::DBEngine e(server.conninfo);
    auto d = e.OpenDatabase();
    EXPECT_FALSE(d.Synonyms("BIG", false).empty());
    EXPECT_EQ(d.Categories(), store::Database("demo.mdb").Categories());
    // A database that holds the tables already is left as it is.
    ASSERT_EQ(server.mkdb("--from demo.mdb", &out), 1);
    EXPECT_NE(out.find("holds word tables already"), std::string::npos) << out;
    EXPECT_EQ(server.rows("SELECT count(*) FROM T_Ord"), fileRows("demo.mdb", "SELECT count(*) FROM T_Ord"));
}

TEST(MkdbServer, ACopyTheServerRefusesLeavesTheDatabaseEmpty) {
    NEEDS_SERVER();
    testing_support::TempDb tmp;
    ASSERT_EQ(mkdb("bad.mdb --demo"), 0);
    {
        // A text that is no UTF-8: the server takes none of it.
        store::Connection c("bad.mdb");
        c.prepare("INSERT INTO T_OrdSynonym (Ord, Synonym) VALUES ('BIG', ?1)").bind(1, "L\xe5RGE").run();
    }
    EmptyServerDb server("velmora_bad_");
    std::string out;
    EXPECT_EQ(server.mkdb("--from bad.mdb", &out), 1);
    EXPECT_NE(out.find("invalid byte sequence"), std::string::npos) << out;
    EXPECT_TRUE(server.rows("SELECT tablename FROM pg_tables WHERE schemaname = 'public'").empty());
    // A word held twice in a file is copied once, and said so.
    {
        store::Connection c("bad.mdb");
        c.exec("DELETE FROM T_OrdSynonym WHERE rowid = (SELECT max(rowid) FROM T_OrdSynonym)");
        c.exec("INSERT INTO T_Ord (Ord) VALUES ('BIG')");
    }
    ASSERT_EQ(server.mkdb("--from bad.mdb", &out), 0) << out;
    EXPECT_NE(out.find("Left out 1 rows of T_Ord that repeat an earlier row's word"), std::string::npos) << out;
    EXPECT_EQ(server.rows("SELECT count(*) FROM T_Ord WHERE Ord = 'BIG'"), Rows({{"1"}}));
    EXPECT_EQ(server.rows("SELECT count(*) FROM T_OrdSynonym"),
              fileRows("bad.mdb", "SELECT count(*) FROM T_OrdSynonym"));
}

TEST(MkdbServer, SourcesFillAServerAndOddArgumentsAreRefused) {
    NEEDS_SERVER();
    testing_support::TempDb tmp;
    ASSERT_EQ(mkdb("demo.mdb --demo"), 0);
    EmptyServerDb server("velmora_src_");
    std::string out;
    // Sources fill a server as they fill a file.
    ASSERT_EQ(server.mkdb("--demo", &out), 0) << out;
    EXPECT_EQ(server.rows("SELECT count(*) FROM T_OrdSynonym WHERE Ord = 'BIG'"),
              fileRows("demo.mdb", "SELECT count(*) FROM T_OrdSynonym WHERE Ord = 'BIG'"));
    // Arguments that make no sense together, and a password, are refused.
    EXPECT_EQ(server.mkdb("--from demo.mdb --demo"), 2);
    EXPECT_EQ(mkdb("--database postgresql://anna:s3cret@localhost/x --demo", &out), 1);
    EXPECT_EQ(out.find("s3cret"), std::string::npos) << out;
}

TEST(MkdbServer, TheEnglishWordDatabaseCopiesWithEqualRowCounts) {
    NEEDS_SERVER();
    const std::string thesaurus = "/usr/share/mythes/th_en_US_v2.dat";
    if (!std::filesystem::exists(thesaurus)) GTEST_SKIP() << "mythes-en-us is not installed";
    testing_support::TempDb tmp;
    ASSERT_EQ(mkdb("en.mdb --demo --thesaurus " + thesaurus), 0);
    EmptyServerDb server("velmora_en_");
    std::string out;
    ASSERT_EQ(server.mkdb("--from en.mdb", &out), 0) << out;
    for (auto [table, cols] : kTableColumns) {
        const std::string count = std::string("SELECT count(*) FROM ") + table;
        EXPECT_EQ(server.rows(count), fileRows("en.mdb", count)) << table;
    }
}
