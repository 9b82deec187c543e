// The word database on a PostgreSQL server: what a server adds over a file.
// Roles decide who may change the words; a server that goes away mid-lookup
// or mid-save gives an error, leaves nothing half-written, and the next
// operation connects again.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "engines.h"
#include "store/pg.h"
#include "store/pg_words.h"

using testing_support::PgAdmin;
using testing_support::PgTestDb;
using Kind = store::DbError::Kind;
using testing_support::Words;

namespace {

testing_support::Rows everything(PgTestDb& db) {
    testing_support::Rows all;
    for (const char* t : {"T_Ord", "T_Kategori", "T_OrdKategori", "T_OrdSynonym", "T_Verdi", "T_OrdVerdi"})
        for (auto& r : db.rows(std::string("SELECT * FROM ") + t + " ORDER BY id")) all.push_back(r);
    return all;
}

}  // namespace

TEST(OnServer, AReaderLooksUpAndIsRefusedEveryEditWithNothingChanged) {
    NEEDS_SERVER();
    PgTestDb db;
    testing_support::TestRoles roles(db);
    db.addWord("BIG");
    db.synonym("BIG", "LARGE");
    db.synonym("LARGE", "BIG");
    db.value("BIG", "XL");
    db.link("BIG", "SIZE");
    db.addCategory("SIZE");
    const auto before = everything(db);

    store::DBEngine reader(roles.reader());
    {
        auto d = reader.OpenDatabase();
        EXPECT_EQ(d.Synonyms("BIG", false), Words({"LARGE"}));
        EXPECT_EQ(d.PatternLookup("B"), Words({"BIG"}));
        EXPECT_EQ(d.CandidateValues("BIG", 2), Words({"XL"}));
        EXPECT_EQ(d.Categories(), Words({"SIZE"}));
    }
    const std::vector<std::pair<const char*, std::function<void(store::Database&)>>> edits = {
        {"word save", [](store::Database& d) { d.SaveWord("NEW"); }},
        {"word erase", [](store::Database& d) { d.EraseWord("BIG"); }},
        {"category save", [](store::Database& d) { d.SaveCategoryLink("BIG", "NEW"); }},
        {"category save of a new word", [](store::Database& d) { d.SaveCategoryLink("NEW", "SIZE"); }},
        {"category erase", [](store::Database& d) { d.EraseCategoryLink("BIG", "SIZE"); }},
        {"synonym save", [](store::Database& d) { d.SaveSynonymPair("BIG", "HUGE"); }},
        {"synonym erase", [](store::Database& d) { d.EraseSynonymPair("BIG", "LARGE"); }},
        {"value save", [](store::Database& d) { d.SaveValueLink("BIG", "XXL"); }},
        {"value erase", [](store::Database& d) { d.EraseValueLink("BIG", "XL"); }},
    };
    for (const auto& [name, edit] : edits) {
        try {
            auto d = reader.OpenDatabase();
            edit(d);
            ADD_FAILURE() << name << " went through for a reader";
        } catch (const store::DbError& e) {
            EXPECT_EQ(e.kind(), Kind::Denied) << name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(db.name()), std::string::npos) << e.what();
        }
        EXPECT_EQ(everything(db), before) << name;
    }
    // An editor of the same roles may do all of it.
    store::DBEngine editor(roles.editor());
    for (const auto& [name, edit] : edits) {
        auto d = editor.OpenDatabase();
        EXPECT_NO_THROW(edit(d)) << name;
    }
    EXPECT_EQ(editor.OpenDatabase().Synonyms("BIG", false), Words({"HUGE"}));
}

TEST(OnServer, APasswordInTheConnectionStringIsRefusedUnshown) {
    for (const char* url : {"postgresql://anna:s3cret@localhost/velmora", "host=x password=s3cret dbname=velmora"}) {
        try {
            store::DBEngine e(url);
            ADD_FAILURE() << "accepted";
        } catch (const store::DbError& e) {
            EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("~/.pgpass"), std::string::npos) << e.what();
        }
    }
}

TEST(OnServer, NoTablesAndNoServerAreSaidInWords) {
    NEEDS_SERVER();
    const std::string name = "velmora_notables_" + std::to_string(::getpid());
    store::pg::Connection admin(PgAdmin());
    admin.exec("DROP DATABASE IF EXISTS " + name);
    admin.exec("CREATE DATABASE " + name);
    try {
        store::DBEngine e(PgAdmin() + " dbname=" + name);
        e.OpenDatabase().Categories();
        ADD_FAILURE() << "read a database without tables";
    } catch (const store::DbError& x) {
        EXPECT_EQ(x.kind(), Kind::NotADatabase) << x.what();
        EXPECT_NE(std::string(x.what()).find("holds no word tables"), std::string::npos) << x.what();
    }
    // A bare name is the database's name; the rest comes from libpq's
    // environment, as for psql.
    if (PgAdmin().rfind("host=/", 0) == 0) {  // the test run's own server
        const std::string host = PgAdmin().substr(5, PgAdmin().find(' ') - 5);
        setenv("PGHOST", host.c_str(), 1);
        setenv("PGUSER", "velmora_admin", 1);
        EXPECT_EQ(store::pg::Connection(name).label(), name + " on " + host);
        unsetenv("PGHOST");
        unsetenv("PGUSER");
    }
    try {
        store::DBEngine e(PgAdmin() + " dbname=" + name + " user=velmora_nobody");
        e.OpenDatabase();
        ADD_FAILURE() << "connected as a role the server does not know";
    } catch (const store::DbError& x) {
        EXPECT_EQ(x.kind(), Kind::Engine) << x.what();
        EXPECT_NE(std::string(x.what()).find("velmora_nobody"), std::string::npos) << x.what();
    }
    admin.exec("DROP DATABASE " + name + " WITH (FORCE)");
    try {
        store::DBEngine e("host=/nonexistent-velmora dbname=words connect_timeout=2");
        e.OpenDatabase();
        ADD_FAILURE() << "reached no server";
    } catch (const store::DbError& x) {
        EXPECT_EQ(x.kind(), Kind::Lost) << x.what();
        EXPECT_EQ(std::string(x.what()).rfind("words on /nonexistent-velmora: ", 0), 0u) << x.what();
    }
}

namespace {

// A server of the test's own, so that stopping it disturbs no other test.
class PrivateServer {
public:
    PrivateServer() {
        char tmpl[] = "/tmp/velmora-pgstop-XXXXXX";
        dir_ = ::mkdtemp(tmpl);
        admin_ = script("start");
        store::pg::Connection(admin_).exec("CREATE DATABASE words");
        store::pg::Connection c(conninfo());
        store::pg::Transaction t(c);
        store::CreatePgTables(c);
        store::CreatePgIndexes(c);
        t.commit();
    }
    ~PrivateServer() { script("remove"); }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;
    std::string conninfo() const { return admin_ + " dbname=words"; }
    void stop() { script("stop"); }
    void start() { script("start"); }

    // Waits until some session of the server waits for a lock, and ends it
    // as a stopping server does.
    bool endWaitingSession() {
        store::pg::Connection c(conninfo());
        for (int i = 0; i < 300; ++i) {
            if (c.exec("SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity WHERE wait_event_type = 'Lock'")
                    .rows() > 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    std::string script(const std::string& cmd) {
        const std::string line =
            "bash " + testing_support::sourcePath("scripts/pg-cluster.sh") + " " + cmd + " " + dir_;
        std::string out;
        if (FILE* p = ::popen(line.c_str(), "r")) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, p)) out += buf;
            ::pclose(p);
        }
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    std::string dir_;
    std::string admin_;
};

// Runs `op` in a thread while another session holds `lock` on T_OrdSynonym,
// stops the server once `op` waits, and returns what `op` threw. The server
// ends the sessions of a fast stop in no set order: the holder's may end
// first and release the lock, and `op` then finishes before its own is
// ended. So `op`'s session is ended first, while the lock is still held.
std::optional<store::DbError> stoppedMidway(PrivateServer& srv, const std::string& lock,
                                            const std::function<void()>& op) {
    std::optional<store::DbError> err;
    store::pg::Connection locker(srv.conninfo());
    locker.exec("BEGIN");
    locker.exec("LOCK TABLE T_OrdSynonym IN " + lock + " MODE");
    std::thread t([&] {
        try {
            op();
        } catch (const store::DbError& e) {
            err = e;
        }
    });
    EXPECT_TRUE(srv.endWaitingSession());
    srv.stop();
    t.join();
    return err;
}

}  // namespace

TEST(OnServer, AServerStoppedMidSaveAndMidLookupLeavesNothingHalfWritten) {
    NEEDS_SERVER();
    PrivateServer srv;
    store::DBEngine e(srv.conninfo());
    EXPECT_TRUE(e.OpenDatabase().SaveWord("ONE"));

    // Restarted between two operations: the next one connects again unasked.
    srv.stop();
    srv.start();
    EXPECT_TRUE(e.OpenDatabase().WordExists("ONE"));

    // Mid-save: the pair's words are written, the pair waits for a lock.
    auto err = stoppedMidway(srv, "EXCLUSIVE", [&] { e.OpenDatabase().SaveSynonymPair("W", "S"); });
    ASSERT_TRUE(err);
    EXPECT_EQ(err->kind(), Kind::Lost) << err->what();
    EXPECT_NE(std::string(err->what()).find("words on /tmp/velmora-pgstop-"), std::string::npos) << err->what();
    // Down: an operation says so and the program goes on.
    try {
        e.OpenDatabase().WordExists("ONE");
        ADD_FAILURE() << "reached a stopped server";
    } catch (const store::DbError& x) {
        EXPECT_EQ(x.kind(), Kind::Lost) << x.what();
    }
    srv.start();
    {
        auto d = e.OpenDatabase();
        EXPECT_FALSE(d.WordExists("W"));
        EXPECT_FALSE(d.WordExists("S"));
        EXPECT_TRUE(d.SaveSynonymPair("W", "S"));
    }

    // Mid-lookup: the synonyms wait behind a lock that keeps even readers out.
    err = stoppedMidway(srv, "ACCESS EXCLUSIVE", [&] { e.OpenDatabase().Synonyms("W", false); });
    ASSERT_TRUE(err);
    EXPECT_EQ(err->kind(), Kind::Lost) << err->what();
    srv.start();
    EXPECT_EQ(e.OpenDatabase().Synonyms("W", false), Words({"S"}));
    EXPECT_EQ(e.OpenDatabase().Synonyms("S", false), Words({"W"}));
}
