// SPDX-License-Identifier: Apache-2.0
// The journal against both stores: a temporary SQLite file and a PostgreSQL server this suite
// starts; bad locations, the schema version and SQLite writers at once.

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>
#include <atomic>
#include <thread>

#include "journal/journal.h"
#include "support/postgres_server.h"

namespace qn470 {
namespace {

enum class Store { Sqlite, Postgres };

QByteArray everyByte(bool reversed) {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += char(reversed ? 255 - i : i);
    }
    return bytes;
}

JournalEntry makeEntry(const QString& imei, const QDateTime& time, const QByteArray& before = {}) {
    JournalEntry e;
    e.time = time;
    e.imei = imei;
    e.kind = QStringLiteral("save");
    e.result = QStringLiteral("ok");
    e.before = before;
    return e;
}

const QDateTime kT0(QDate(2026, 3, 1), QTime(10, 0, 0, 250), QTimeZone::utc());

class JournalStores : public testing::TestWithParam<Store> {
protected:
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override {
        if (GetParam() == Store::Sqlite) {
            m_location = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("j.sqlite"));
        } else {
            // One server for the whole suite, started by its first PostgreSQL case.
            if (!s_server) {
                s_server = std::make_unique<test::PostgresServer>();
                s_skip = s_server->start();
            }
            if (!s_skip.isEmpty()) {
                GTEST_SKIP() << s_skip.toStdString();
            }
            QString error;
            m_location = s_server->createDatabase(&error);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        }
        m_journal = open();
        ASSERT_TRUE(m_journal);
    }

    std::unique_ptr<Journal> open() {
        QString error;
        std::unique_ptr<Journal> journal = Journal::open(m_location, &error);
        EXPECT_TRUE(journal) << error.toStdString();
        return journal;
    }

    qint64 record(const JournalEntry& entry) {
        QString error;
        const qint64 id = m_journal->record(entry, &error);
        EXPECT_GT(id, 0) << error.toStdString();
        return id;
    }

    // One statement on the journal's database, beside the Journal.
    void execute(const QString& statement) {
        {
            QSqlDatabase db;
            if (GetParam() == Store::Sqlite) {
                db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
                db.setDatabaseName(m_location.mid(7));
            } else {
                db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("raw"));
                s_server->configure(db, m_location.section(QLatin1Char('/'), -1));
            }
            ASSERT_TRUE(db.open());
            EXPECT_TRUE(QSqlQuery(db).exec(statement));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    }

    static inline std::unique_ptr<test::PostgresServer> s_server;
    static inline QString s_skip;
    QTemporaryDir m_dir;
    QString m_location;
    std::unique_ptr<Journal> m_journal;
};

TEST_P(JournalStores, KeepsEveryFieldAndEveryByte) {
    JournalEntry full;
    full.time = QDateTime(QDate(2026, 12, 8), QTime(14, 5, 6, 789), QTimeZone(2 * 3600));
    full.station = QStringLiteral("Werkstatt-Süd");
    full.port = QStringLiteral("USB Serial (ttyUSB0)");
    full.imei = QStringLiteral("356938035643809");
    full.deviceId = QStringLiteral("Fahrzeug № 7");
    full.firmware = QStringLiteral("QN470 v2.15");
    full.kind = QStringLiteral("provision");
    full.result = QStringLiteral("differs C1 Pa — 'quoted'");
    full.profileName = QStringLiteral("flotte ä.pro");
    full.profileSha256 = QString(64, QLatin1Char('a'));
    full.before = everyByte(false);
    full.after = everyByte(true) + QByteArray(3, '\0');
    full.codesWritten = {QStringLiteral("C1"), QStringLiteral("Pa"), QStringLiteral("PA")};
    const qint64 id = record(full);
    const qint64 bare = record(JournalEntry{});  // null texts and no time
    EXPECT_GT(bare, id);

    QString error;
    const std::optional<JournalEntry> read = open()->entry(id, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->id, id);
    EXPECT_EQ(read->time, full.time);  // the same instant, read back as UTC
    EXPECT_EQ(read->time.timeSpec(), Qt::UTC);
    for (const auto& [got, want] : {std::pair{read->station, full.station},
                                    {read->port, full.port},
                                    {read->imei, full.imei},
                                    {read->deviceId, full.deviceId},
                                    {read->firmware, full.firmware},
                                    {read->kind, full.kind},
                                    {read->result, full.result},
                                    {read->profileName, full.profileName},
                                    {read->profileSha256, full.profileSha256}}) {
        EXPECT_EQ(got.toStdString(), want.toStdString());
    }
    EXPECT_EQ(read->codesWritten, full.codesWritten);
    EXPECT_EQ(read->before, full.before);
    EXPECT_EQ(read->after, full.after);

    const std::optional<JournalEntry> empty = m_journal->entry(bare, &error);
    ASSERT_TRUE(empty);
    EXPECT_LE(qAbs(empty->time.secsTo(QDateTime::currentDateTimeUtc())), 60);
    EXPECT_TRUE(empty->imei.isEmpty() && empty->codesWritten.isEmpty() && empty->before.isEmpty());

    const std::vector<JournalEntry> listed = m_journal->list({}, &error);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].deviceId, full.deviceId);
    EXPECT_TRUE(listed[0].before.isEmpty() && listed[0].after.isEmpty());  // list leaves them out

    error = QStringLiteral("stale");
    EXPECT_FALSE(m_journal->entry(bare + 100, &error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

// A tracker's single-byte text, bytes that are not UTF-8 and controls too, comes back exactly.
// (PostgreSQL text holds no NUL, so the bytes start at 1.)
TEST_P(JournalStores, KeepsATrackersSingleByteTextExactly) {
    QByteArray bytes;
    for (int i = 1; i < 256; ++i) {
        bytes += char(i);
    }
    JournalEntry e = makeEntry(QString::fromLatin1(bytes), kT0);
    e.deviceId = QString::fromLatin1(
        "\x9b"
        "31m\x1b]0;x\x07\xff\xfc");
    const qint64 id = record(e);
    QString error;
    const std::optional<JournalEntry> read = open()->entry(id, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->imei.toLatin1(), bytes);
    EXPECT_EQ(read->deviceId, e.deviceId);
    EXPECT_EQ(m_journal->list({e.imei, std::nullopt}, &error).size(), 1u);
}

TEST_P(JournalStores, ListFiltersByImeiAndSince) {
    const qint64 a1 = record(makeEntry(QStringLiteral("A"), kT0));
    const qint64 b1 = record(makeEntry(QStringLiteral("B"), kT0.addMSecs(1)));
    const qint64 a2 = record(makeEntry(QStringLiteral("A"), kT0.addDays(1)));
    const struct {
        const char* imei;
        std::optional<QDateTime> since;
        std::vector<qint64> ids;
    } cases[] = {
        {"", std::nullopt, {a1, b1, a2}},
        {"A", std::nullopt, {a1, a2}},
        {"C", std::nullopt, {}},
        {"", kT0, {a1, b1, a2}},
        {"", kT0.addMSecs(1), {b1, a2}},                                   // to the millisecond
        {"", kT0.addMSecs(1).toTimeZone(QTimeZone(-5 * 3600)), {b1, a2}},  // any zone
        {"A", kT0.addMSecs(1), {a2}},
        {"", kT0.addYears(1), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.imei) + " " +
                     (c.since ? c.since->toString(Qt::ISODateWithMs).toStdString() : "always"));
        QString error;
        std::vector<qint64> ids;
        for (const JournalEntry& e :
             m_journal->list({QString::fromLatin1(c.imei), c.since}, &error)) {
            ids.push_back(e.id);
        }
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_P(JournalStores, LatestForTakesTheNewestEntryWithABeforeState) {
    record(makeEntry(QStringLiteral("A"), kT0, "first"));
    const qint64 second = record(makeEntry(QStringLiteral("A"), kT0.addSecs(1), "second"));
    record(makeEntry(QStringLiteral("A"), kT0.addSecs(2)));  // a load: no before state
    record(makeEntry(QStringLiteral("B"), kT0.addSecs(3), "other tracker"));
    QString error;
    const std::optional<JournalEntry> latest = m_journal->latestFor(QStringLiteral("A"), &error);
    ASSERT_TRUE(latest) << error.toStdString();
    EXPECT_EQ(latest->id, second);
    EXPECT_EQ(latest->before, "second");
    EXPECT_FALSE(m_journal->latestFor(QStringLiteral("C"), &error));
    EXPECT_TRUE(error.isEmpty());
}

// A run records what the tracker held first and fills in how it ended later.
TEST_P(JournalStores, UpdateReplacesOneEntryOnly) {
    const qint64 first = record(makeEntry(QStringLiteral("A"), kT0, "held"));
    const qint64 other = record(makeEntry(QStringLiteral("B"), kT0, "other"));
    JournalEntry finished = makeEntry(QStringLiteral("A"), kT0.addSecs(5), "held");
    finished.result = QStringLiteral("differs C1");
    finished.after = QByteArray("\0after", 6);
    QString error;
    ASSERT_TRUE(m_journal->update(first, finished, &error)) << error.toStdString();
    const std::optional<JournalEntry> read = m_journal->entry(first, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->result, "differs C1");
    EXPECT_EQ(read->after, finished.after);
    EXPECT_EQ(read->time, finished.time);
    EXPECT_EQ(m_journal->entry(other, &error)->before, "other");
    EXPECT_FALSE(m_journal->update(other + 100, finished, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no entry %1").arg(other + 100)))
        << error.toStdString();
}

TEST_P(JournalStores, ExportCsvKeepsFormulasAsTextEscapesAndLeavesOutTheStates) {
    JournalEntry e = makeEntry(QStringLiteral("A,1"), kT0, "SECRET-BEFORE");
    e.result = QStringLiteral("failed \"C1\", then\nunplugged");
    e.station = QStringLiteral("Höhe");
    e.codesWritten = {QStringLiteral("C1"), QStringLiteral("C2")};
    e.deviceId = QStringLiteral("=cmd|' /C calc'!A0");
    e.firmware = QStringLiteral("\x1b[2J");
    e.profileName = QStringLiteral("@SUM(1).pro");
    e.after = "SECRET-AFTER";
    record(e);
    QString error;
    const QByteArray csv = m_journal->exportCsv(&error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(QString::fromUtf8(csv).toStdString(),
              "id,time,station,port,imei,device_id,firmware,kind,result,profile,profile_sha256,"
              "codes\n"
              "1,2026-03-01T10:00:00.250Z,Höhe,,\"A,1\",'=cmd|' /C calc'!A0,\\x1B[2J,save,"
              "\"failed \"\"C1\"\", then\\x0Aunplugged\",'@SUM(1).pro,,C1 C2\n");
}

TEST_P(JournalStores, CheckFindsAnIntactJournalAndCountsItsEntries) {
    for (int i = 0; i < 3; ++i) {
        record(makeEntry(QString::number(i), kT0, "state"));
    }
    QString error;
    const std::optional<JournalCheck> checked = m_journal->check(&error);
    ASSERT_TRUE(checked) << error.toStdString();
    EXPECT_TRUE(checked->problems.isEmpty()) << checked->problems.join('\n').toStdString();
    EXPECT_EQ(checked->entries, 3);
}

TEST_P(JournalStores, RefusesAJournalOfANewerSchemaVersion) {
    m_journal.reset();
    execute(QStringLiteral("UPDATE journal_meta SET value = '2' WHERE name = 'schema_version'"));
    QString error;
    EXPECT_FALSE(Journal::open(m_location, &error));
    EXPECT_EQ(error.toStdString(), "journal " + m_location.toStdString() +
                                       ": schema version 2 is newer than this program knows "
                                       "(version 1); update qn470-config");
}

TEST_P(JournalStores, TwoJournalsWriteInTurn) {
    if (GetParam() == Store::Postgres) {  // the other one through the unix socket
        m_location = s_server->socketLocation(m_location.section(QLatin1Char('/'), -1));
    }
    std::unique_ptr<Journal> other = open();
    std::vector<qint64> ids;
    QString error;
    for (int i = 0; i < 10; ++i) {
        Journal& journal = i % 2 ? *other : *m_journal;
        ids.push_back(journal.record(makeEntry(QString::number(i), kT0.addSecs(i)), &error));
        ASSERT_GT(ids.back(), 0) << error.toStdString();
    }
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(other->list({}, &error).size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Stores, JournalStores, testing::Values(Store::Sqlite, Store::Postgres),
                         [](const auto& info) {
                             return info.param == Store::Sqlite ? "sqlite" : "postgresql";
                         });

TEST(JournalLocations, EachFailureNamesTheLocationAndTheCause) {
    QTemporaryDir dir;
    QFile notDatabase(dir.filePath(QStringLiteral("text.sqlite")));
    ASSERT_TRUE(notDatabase.open(QIODevice::WriteOnly));
    notDatabase.write(QByteArray(4096, 'x'));
    notDatabase.close();
    const QString forms =
        QStringLiteral("use sqlite:PATH or postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE");
    const struct {
        QString location;
        QString message;  // what the error starts with
    } cases[] = {
        {QStringLiteral("mysql://x"),
         QStringLiteral("journal mysql://x: not a journal location; ") + forms},
        {QStringLiteral("journal.sqlite"),
         QStringLiteral("journal journal.sqlite: not a journal location; ") + forms},
        {QStringLiteral("sqlite:"), QStringLiteral("journal sqlite:: no file named; ") + forms},
        {QStringLiteral("sqlite:/nonexistent-dir/x.sqlite"),
         QStringLiteral("journal sqlite:/nonexistent-dir/x.sqlite: unable to open database file")},
        {QStringLiteral("sqlite:") + notDatabase.fileName(),
         QStringLiteral("journal sqlite:") + notDatabase.fileName() +
             QStringLiteral(": file is not a database")},
        {QStringLiteral("postgresql://u@127.0.0.1:1/db"),
         QStringLiteral("journal postgresql://u@127.0.0.1:1/db: connection to server at "
                        "\"127.0.0.1\", port 1 failed: Connection refused")},
        {QStringLiteral("postgres://u:secret@127.0.0.1:1/db"),  // the password is not shown
         QStringLiteral("journal postgres://u:***@127.0.0.1:1/db: connection to server")},
        {QStringLiteral("postgresql://u@127.0.0.1"),
         QStringLiteral("journal postgresql://u@127.0.0.1: user, host and database are needed; ") +
             forms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        QString error;
        EXPECT_FALSE(Journal::open(c.location, &error));
        EXPECT_TRUE(error.startsWith(c.message)) << error.toStdString();
    }
}

TEST(SqliteJournal, WritersAtOnceOnANewFileAllSucceedInWalMode) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.sqlite"));
    constexpr int kWriters = 3;
    constexpr int kEntries = 30;
    std::vector<QString> errors(kWriters);
    {
        // Each writer opens the new file itself, as separate processes would.
        std::vector<std::jthread> writers;
        for (int w = 0; w < kWriters; ++w) {
            writers.emplace_back([&, w] {
                std::unique_ptr<Journal> journal = Journal::open("sqlite:" + path, &errors[w]);
                for (int i = 0; journal && i < kEntries && errors[w].isEmpty(); ++i) {
                    journal->record(makeEntry(QString::number(w), kT0.addSecs(i)), &errors[w]);
                }
            });
        }
    }
    for (const QString& error : errors) {
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
    QString error;
    std::unique_ptr<Journal> journal = Journal::open("sqlite:" + path, &error);
    ASSERT_TRUE(journal) << error.toStdString();
    EXPECT_EQ(journal->list({}, &error).size(), std::size_t(kWriters * kEntries));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wal"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery mode(db);
        ASSERT_TRUE(mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next());
        EXPECT_EQ(mode.value(0).toString(), QStringLiteral("wal"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("wal"));
}

// Whatever is wrong with a location, its password never shows.
TEST(JournalLocations, EveryMessageHidesThePassword) {
    const char* const locations[] = {
        "postgresql://u:s3cr%zzet@127.0.0.1/db",  // a percent sign that escapes nothing
        "postgresql://u:s3cr et@127.0.0.1/db",    // a space
        "postgresql://u:s3cr#et@127.0.0.1/db",    // a '#' starts a fragment
        "postgresql://u:s3cr/et@127.0.0.1/db",    // a '/' ends the host part
        "postgresql://u:s3cr@et@127.0.0.1/db",    // an '@' in the password
        "postgresql://u:s3cret@127.0.0.1:70000/db",
        "postgresql://u:s3cret@127.0.0.1:1",     // no database
        "postgresql://u:s3cret@127.0.0.1:1/db",  // refused by the server
        "postgres:u:s3cret@127.0.0.1/db",        // no "//"
        "mysql://u:s3cret@127.0.0.1/db",
    };
    for (const char* location : locations) {
        SCOPED_TRACE(location);
        QString error;
        EXPECT_FALSE(Journal::open(QString::fromLatin1(location), &error));
        EXPECT_FALSE(error.contains(QStringLiteral("s3cr"))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("et@"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral(":***@"))) << error.toStdString();
    }
}

// A journal file deleted or replaced under a running program: the next entry fails, naming what
// happened, instead of going into a file nobody will read again.
TEST(SqliteJournal, NoticesItsFileDeletedOrReplaced) {
    const struct {
        const char* name;
        bool replace;
        const char* message;
    } cases[] = {
        {"deleted", false, "the file was deleted while this program had it open"},
        {"replaced", true, "the file was replaced by another one while this program had it open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("j.sqlite"));
        QString error;
        std::unique_ptr<Journal> journal = Journal::open("sqlite:" + path, &error);
        ASSERT_TRUE(journal) << error.toStdString();
        ASSERT_GT(journal->record(makeEntry(QStringLiteral("A"), kT0), &error), 0);
        ASSERT_TRUE(QFile::remove(path));
        if (c.replace) {
            std::unique_ptr<Journal> other = Journal::open("sqlite:" + path, &error);
            ASSERT_TRUE(other) << error.toStdString();
        }
        EXPECT_EQ(journal->record(makeEntry(QStringLiteral("B"), kT0), &error), -1);
        EXPECT_EQ(error.toStdString(),
                  "journal sqlite:" + path.toStdString() + ": " + c.message +
                      (c.replace ? "; nothing is written into the old one (start the program "
                                   "again to use the new one)"
                                 : "; nothing is written into a deleted file (start the program "
                                   "again for a new journal)"));
    }
}

// Many processes opening one new journal at once (threads here, each with its own connection,
// which SQLite locks as it locks processes): every one opens it, none reports a locked database.
TEST(SqliteJournal, ManyOpenersOfANewFileAllSucceed) {
    constexpr int kRounds = 12;
    constexpr int kOpeners = 16;
    for (int round = 0; round < kRounds; ++round) {
        QTemporaryDir dir;
        const QString location =
            QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("n.sqlite"));
        std::vector<QString> errors(kOpeners);
        std::atomic<int> waiting{kOpeners};
        {
            std::vector<std::jthread> openers;
            for (int i = 0; i < kOpeners; ++i) {
                openers.emplace_back([&, i] {
                    waiting.fetch_sub(1);
                    while (waiting.load() > 0) {
                        std::this_thread::yield();
                    }
                    std::unique_ptr<Journal> journal = Journal::open(location, &errors[i]);
                    if (journal) {
                        journal->record(makeEntry(QString::number(i), kT0), &errors[i]);
                    }
                });
            }
        }
        for (const QString& error : errors) {
            EXPECT_TRUE(error.isEmpty()) << "round " << round << ": " << error.toStdString();
        }
    }
}

// The test's own server, stopped and started again under an open journal: the next call reopens
// the connection; while the server is down calls fail with the location and the cause; Qt's own
// warnings about a closed database never appear.
TEST(PostgresJournal, ReconnectsAfterTheServerRestarts) {
    test::PostgresServer server;
    const QString skip = server.start();
    if (!skip.isEmpty()) {
        GTEST_SKIP() << skip.toStdString();
    }
    QString error;
    const QString location = server.createDatabase(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    static QStringList s_messages;
    s_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { s_messages << text; });
    std::unique_ptr<Journal> journal = Journal::open(location, &error);
    ASSERT_TRUE(journal) << error.toStdString();
    ASSERT_GT(journal->record(makeEntry(QStringLiteral("1"), kT0), &error), 0);

    ASSERT_EQ(server.stop(), QString());
    ASSERT_EQ(server.startAgain(), QString());
    EXPECT_GT(journal->record(makeEntry(QStringLiteral("2"), kT0), &error), 0)
        << error.toStdString();

    ASSERT_EQ(server.stop(), QString());
    for (int call = 0; call < 2; ++call) {  // the second finds the connection closed
        EXPECT_EQ(journal->record(makeEntry(QStringLiteral("lost"), kT0), &error), -1);
        EXPECT_TRUE(error.startsWith("journal " + location +
                                     ": the connection dropped and could not be opened again "
                                     "(3 attempts): "))
            << error.toStdString();
        error.clear();
        EXPECT_TRUE(journal->list({}, &error).empty());
        EXPECT_FALSE(error.isEmpty());
    }
    ASSERT_EQ(server.startAgain(), QString());
    EXPECT_GT(journal->record(makeEntry(QStringLiteral("3"), kT0), &error), 0)
        << error.toStdString();
    error.clear();
    std::vector<QString> imeis;
    for (const JournalEntry& e : journal->list({}, &error)) {
        imeis.push_back(e.imei);
    }
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(imeis, (std::vector<QString>{"1", "2", "3"}));
    journal.reset();
    qInstallMessageHandler(previous);
    EXPECT_EQ(s_messages.join('\n').toStdString(), "");
}

}  // namespace
}  // namespace qn470
