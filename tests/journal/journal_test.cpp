// The journal against both stores: a temporary SQLite file and a PostgreSQL server this suite
// starts; bad locations, the schema version and SQLite writers at once.

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>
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

TEST_P(JournalStores, ExportCsvQuotesWhatCsvNeedsAndLeavesOutTheStates) {
    JournalEntry e = makeEntry(QStringLiteral("A,1"), kT0, "SECRET-BEFORE");
    e.result = QStringLiteral("failed \"C1\", then\nunplugged");
    e.station = QStringLiteral("Höhe");
    e.codesWritten = {QStringLiteral("C1"), QStringLiteral("C2")};
    e.after = "SECRET-AFTER";
    record(e);
    QString error;
    const QByteArray csv = m_journal->exportCsv(&error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(QString::fromUtf8(csv).toStdString(),
              "id,time,station,port,imei,device_id,firmware,kind,result,profile,profile_sha256,"
              "codes\n"
              "1,2026-03-01T10:00:00.250Z,Höhe,,\"A,1\",,,save,"
              "\"failed \"\"C1\"\", then\nunplugged\",,,C1 C2\n");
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

}  // namespace
}  // namespace qn470
