// The word database on a PostgreSQL server: what a server adds over a file.
// Roles decide who may change the words; a server that goes away mid-save
// gives an error, leaves nothing half-written, and the next operation
// connects again. (A lookup cut off mid-way is the main window's test.)
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>

#include "engines.h"
#include "store/pg.h"

using testing_support::PgAdmin;
using testing_support::PgTestDb;
using testing_support::thrown;
using testing_support::Words;
using Kind = store::DbError::Kind;
constexpr auto npos = std::string::npos;

TEST(OnServer, AReaderLooksUpAndIsRefusedEveryEditWithNothingChanged) {
    NEEDS_SERVER();
    PgTestDb db;
    testing_support::TestRoles roles(db);
    db.open().SaveSynonymPair("BIG", "LARGE");
    db.value("BIG", "XL");
    db.link("BIG", "SIZE");
    db.addCategory("SIZE");
    auto everything = [&] {
        testing_support::Rows all;
        for (const char* t : {"T_Ord", "T_Kategori", "T_OrdKategori", "T_OrdSynonym", "T_Verdi", "T_OrdVerdi"})
            for (auto& r : db.rows(std::string("SELECT * FROM ") + t + " ORDER BY id")) all.push_back(r);
        return all;
    };
    const auto before = everything();
    store::DBEngine reader(roles.reader());
    EXPECT_EQ(reader.OpenDatabase().Synonyms("BIG", false), Words({"LARGE"}));
    using Edit = std::function<void(store::Database &&)>;
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"word save", [](store::Database&& d) { d.SaveWord("NEW"); }},
        {"word erase", [](store::Database&& d) { d.EraseWord("BIG"); }},
        {"category save", [](store::Database&& d) { d.SaveCategoryLink("BIG", "NEW"); }},
        {"category save of a new word", [](store::Database&& d) { d.SaveCategoryLink("NEW", "SIZE"); }},
        {"category erase", [](store::Database&& d) { d.EraseCategoryLink("BIG", "SIZE"); }},
        {"synonym save", [](store::Database&& d) { d.SaveSynonymPair("BIG", "HUGE"); }},
        {"synonym erase", [](store::Database&& d) { d.EraseSynonymPair("BIG", "LARGE"); }},
        {"value save", [](store::Database&& d) { d.SaveValueLink("BIG", "XXL"); }},
        {"value erase", [](store::Database&& d) { d.EraseValueLink("BIG", "XL"); }},
    };
    for (const auto& [name, edit] : edits) {
        const auto e = thrown([&, &edit = edit] { edit(reader.OpenDatabase()); });
        EXPECT_EQ(e.kind, Kind::Denied) << name << ": " << e.what;
        EXPECT_NE(e.what.find(db.name()), npos) << e.what;
        EXPECT_EQ(everything(), before) << name;
    }
    // An editor of the same roles may do all of it.
    store::DBEngine editor(roles.editor());
    for (const auto& [name, edit] : edits) EXPECT_NO_THROW(edit(editor.OpenDatabase())) << name;
    EXPECT_EQ(editor.OpenDatabase().Synonyms("BIG", false), Words({"HUGE"}));
    // Letters at random, which the server cannot squeeze into its index.
    std::mt19937 random(28);
    std::string huge;
    for (int i = 0; i < 9000; ++i) huge += char('A' + int(random() % 26));
    const auto e = thrown([&] { editor.OpenDatabase().SaveWord(huge); });
    EXPECT_EQ(e.kind, Kind::TooLong) << e.what;
    EXPECT_NE(e.what.find(": the word is too long to store: the server keeps a text of at most "), npos) << e.what;
    EXPECT_FALSE(editor.OpenDatabase().WordExists(huge));
}

TEST(OnServer, APasswordInTheConnectionStringIsRefusedUnshown) {
    for (const char* url : {"postgresql://anna:s3cret@localhost/velmora", "host=x password=s3cret dbname=velmora"}) {
        const auto e = thrown([&] { store::DBEngine{url}; });
        EXPECT_EQ(e.what.find("s3cret"), npos) << e.what;
        EXPECT_NE(e.what.find("~/.pgpass"), npos) << e.what;
    }
}

TEST(OnServer, NoTablesNoRoleAndNoServerAreSaidInWords) {
    NEEDS_SERVER();
    PgTestDb empty(false);
    struct Case {
        std::string conninfo;
        Kind kind;
        std::string says;  // at the start of the message for a server not reached
    };
    for (const Case& c : {Case{empty.where(), Kind::NotADatabase, "holds no word tables"},
                          Case{empty.as("velmora_nobody"), Kind::Engine, "velmora_nobody"},
                          Case{"host=/nonexistent-velmora dbname=words connect_timeout=2", Kind::Lost,
                               "words on /nonexistent-velmora: "}}) {
        const auto e = thrown([&] { store::DBEngine(c.conninfo).OpenDatabase().Categories(); });
        EXPECT_EQ(e.kind, c.kind) << e.what;
        EXPECT_NE(c.kind == Kind::Lost ? e.what.rfind(c.says, 0) : e.what.find(c.says), npos) << e.what;
    }
    // A bare name is the database's name; the rest comes from libpq's
    // environment, as for psql.
    if (PgAdmin().rfind("host=/", 0) == 0) {  // the test run's own server
        const std::string host = PgAdmin().substr(5, PgAdmin().find(' ') - 5);
        setenv("PGHOST", host.c_str(), 1);
        setenv("PGUSER", "velmora_admin", 1);
        EXPECT_EQ(store::pg::Connection(empty.name()).label(), empty.name() + " on " + host);
        unsetenv("PGHOST");
        unsetenv("PGUSER");
    }
}

namespace {

// A server of the test's own, so that stopping it disturbs no other test.
class PrivateServer {
public:
    PrivateServer() { script("start"); }
    ~PrivateServer() { script("remove"); }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;
    // As the script's start prints it.
    std::string admin() const { return "host=" + dir_ + " user=velmora_admin dbname=postgres"; }
    void script(const std::string& cmd) {
        const auto line = "bash " + testing_support::sourcePath("scripts/pg-cluster.sh") + " " + cmd + " " + dir_;
        ASSERT_EQ(std::system((line + " >/dev/null").c_str()), 0) << line;
    }

private:
    char tmpl_[32] = "/tmp/velmora-pgstop-XXXXXX";  // first: the folder's name is made from it
    std::string dir_ = ::mkdtemp(tmpl_);
};

}  // namespace

TEST(OnServer, AServerStoppedMidSaveLeavesNothingHalfWritten) {
    NEEDS_SERVER();
    PrivateServer srv;
    PgTestDb db(true, srv.admin());
    store::DBEngine e(db.where());
    EXPECT_TRUE(e.OpenDatabase().SaveWord("ONE"));
    // Restarted between two operations: the next one connects again unasked.
    srv.script("stop");
    srv.script("start");
    EXPECT_TRUE(e.OpenDatabase().WordExists("ONE"));

    // Mid-save: the pair's words are written, the pair waits for a lock. The
    // server ends the sessions of a fast stop in no set order, so the save's
    // is ended first, while the lock is still held.
    store::pg::Connection locker(db.where());
    locker.exec("BEGIN");
    locker.exec("LOCK TABLE T_OrdSynonym IN EXCLUSIVE MODE");
    testing_support::Thrown err;
    std::thread save([&] { err = thrown([&] { e.OpenDatabase().SaveSynonymPair("W", "S"); }); });
    store::pg::Connection c(db.where());
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
        ended = c.exec("SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity WHERE wait_event_type = 'Lock'")
                    .rows() > 0;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended);
    srv.script("stop");
    save.join();
    EXPECT_EQ(err.kind, Kind::Lost) << err.what;
    EXPECT_NE(err.what.find(db.name() + " on /tmp/velmora-pgstop-"), npos) << err.what;
    // Down: an operation says so and the program goes on.
    EXPECT_EQ(thrown([&] { e.OpenDatabase().WordExists("ONE"); }).kind, Kind::Lost);
    srv.script("start");
    EXPECT_EQ(db.rows("SELECT Ord FROM T_Ord"), testing_support::Rows({{"ONE"}}));
    auto d = e.OpenDatabase();
    EXPECT_TRUE(d.SaveSynonymPair("W", "S"));
    EXPECT_EQ(d.Synonyms("S", false), Words({"W"}));
}
