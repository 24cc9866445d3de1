// SPDX-License-Identifier: Apache-2.0
#include "journal/journal.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QVariant>
#include <cerrno>
#include <cstring>
#include <iterator>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "csv/csv_text.h"
#include "journal/tracker_entry.h"

namespace qn470 {
namespace {

// The schema this build writes and reads; a journal with a higher number is refused.
constexpr int kSchemaVersion = 1;
// Opening waits this long for other processes creating or opening the same new SQLite file
// (before any tracker is served, so the wait holds no event loop up).
constexpr int kOpenBusyTimeoutMs = 5000;
constexpr int kWalRetryPauseMs = 20;
// The longest a call waits for a lock another connection holds (SQLite's busy timeout,
// PostgreSQL's lock_timeout). Calls run on the event loop that paces every tracker, so this is
// one set-line interval (the default pace): a journal held for longer fails that one call, named,
// instead of stalling the other trackers. WAL writers hold the lock for milliseconds.
constexpr int kCallLockTimeoutMs = 1000;
// libpq counts whole seconds; a server that does not answer at all costs this per attempt.
constexpr int kPostgresConnectTimeoutS = 3;
// A dropped PostgreSQL connection: reopened at once, then after these pauses (a server restart
// takes about a second), before the call fails.
constexpr int kReconnectPausesMs[] = {250, 1000};
// Serialises schema creation between PostgreSQL sessions (any number unique to this program).
constexpr int kSchemaLockKey = 470470;

constexpr char kSqliteScheme[] = "sqlite:";
constexpr char kAcceptedForms[] =
    "use sqlite:PATH or postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE";

enum class Backend { Sqlite, Postgres };

// The columns after id, in the order every statement uses.
constexpr char kColumns[] =
    "time, station, port, imei, device_id, firmware, kind, result, profile_name, "
    "profile_sha256, codes_written";
constexpr char kStateColumns[] = "before_state, after_state";

QString entriesTable(Backend backend) {
    const bool sqlite = backend == Backend::Sqlite;
    // Times are UTC ISO-8601 text with milliseconds, so they compare as text on both drivers;
    // "C" keeps PostgreSQL from comparing them by a locale's rules.
    return QStringLiteral(
               "CREATE TABLE IF NOT EXISTS journal_entries ("
               "id %1, time TEXT %2 NOT NULL, station TEXT NOT NULL, port TEXT NOT NULL, "
               "imei TEXT NOT NULL, device_id TEXT NOT NULL, firmware TEXT NOT NULL, "
               "kind TEXT NOT NULL, result TEXT NOT NULL, profile_name TEXT NOT NULL, "
               "profile_sha256 TEXT NOT NULL, codes_written TEXT NOT NULL, "
               "before_state %3, after_state %3)")
        .arg(sqlite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                    : QStringLiteral("BIGSERIAL PRIMARY KEY"),
             sqlite ? QString() : QStringLiteral("COLLATE \"C\""),
             sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA"));
}

// The database's message on one line (PostgreSQL's span several, with tabs).
QString oneLine(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) {
        text = error.driverText().trimmed();
    }
    if (text.isEmpty()) {
        text = QStringLiteral("unknown database error");
    }
    QStringList lines =
        text.split(QRegularExpression(QStringLiteral("\\s*\\n\\s*")), Qt::SkipEmptyParts);
    return lines.join(QStringLiteral("; ")).simplified();
}

// A null QString would be bound as NULL; the text columns hold empty text instead.
QVariant text(const QString& value) {
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// An empty state is stored as NULL, so "has a before state" is one test on both drivers.
QVariant state(const QByteArray& bytes) {
    return bytes.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes);
}

QString timeText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// The values of kColumns and kStateColumns, in their order.
QVariantList entryValues(const JournalEntry& entry) {
    const QDateTime time = entry.time.isValid() ? entry.time : QDateTime::currentDateTimeUtc();
    return {QVariant(timeText(time)),
            text(entry.station),
            text(entry.port),
            text(entry.imei),
            text(entry.deviceId),
            text(entry.firmware),
            text(entry.kind),
            text(entry.result),
            text(entry.profileName),
            text(entry.profileSha256),
            text(entry.codesWritten.join(QLatin1Char(' '))),
            state(entry.before),
            state(entry.after)};
}

// Steps through every row of an executed query. next() is false both at the end and on an error
// (a damaged page, a dropped connection); only the query's error tells them apart, and a read
// that stopped early must fail, not return fewer rows.
template <typename Row>
bool readAll(QSqlQuery& query, Row&& row, QSqlError* failure) {
    while (query.next()) {
        row(query);
    }
    *failure = query.lastError();
    return !failure->isValid();
}

class SqlJournal final : public Journal {
public:
    SqlJournal(Backend backend, QString shownLocation, QString path = {})
        : m_backend(backend),
          m_shown(std::move(shownLocation)),
          m_path(std::move(path)),
          m_connection(QStringLiteral("qn470-journal-") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

    ~SqlJournal() override {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }

    // Adds the connection; false and a message when the driver is missing.
    bool addConnection(QString* error) {
        const bool sqlite = m_backend == Backend::Sqlite;
        const QString driver = sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
        if (!QSqlDatabase::isDriverAvailable(driver)) {
            return fail(
                error,
                QStringLiteral("the Qt %1 driver (%2) is not installed; it comes with "
                               "the Debian package %3")
                    .arg(sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"), driver,
                         sqlite ? QStringLiteral("libqt6sql6-sqlite")
                                : QStringLiteral("libqt6sql6-psql")));
        }
        QSqlDatabase::addDatabase(driver, m_connection);
        return true;
    }

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }

    // Opens the connection and creates or checks the schema.
    bool start(QString* error) {
        QSqlDatabase database = db();
        if (!database.open()) {
            return fail(error, oneLine(database.lastError()));
        }
        if (m_backend == Backend::Sqlite) {
            // journal_mode needs the lock the busy timeout waits for, so the timeout comes first
            // (it is set at open too). synchronous stays FULL: an entry must survive a power
            // cut right after a save.
            return exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(kOpenBusyTimeoutMs),
                        error) &&
                   switchToWal(error) && createSchema(error) &&
                   exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(kCallLockTimeoutMs),
                        error) &&
                   rememberFile(error);
        }
        // The schema lock is waited for as long as it takes; later calls wait one bound.
        return exec(QStringLiteral("SET client_min_messages = warning"), error) &&
               createSchema(error) && exec(kPostgresLockTimeout(), error);
    }

    qint64 record(const JournalEntry& entry, QString* error) override {
        qint64 id = -1;
        run(error, [&](QString* e) {
            QSqlQuery query(db());
            const bool postgres = m_backend == Backend::Postgres;
            // QPSQL has no last insert id for tables without OIDs; RETURNING gives it.
            query.prepare(QStringLiteral("INSERT INTO journal_entries (%1, %2) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)%3")
                              .arg(QLatin1String(kColumns), QLatin1String(kStateColumns),
                                   postgres ? QStringLiteral(" RETURNING id") : QString()));
            for (const QVariant& value : entryValues(entry)) {
                query.addBindValue(value);
            }
            if (!query.exec()) {
                return fail(e, oneLine(query.lastError()));
            }
            const QVariant given =
                postgres ? (query.next() ? query.value(0) : QVariant()) : query.lastInsertId();
            bool ok = false;
            id = given.toLongLong(&ok);
            if (!ok) {
                id = -1;
                return fail(e, QStringLiteral("the database gave no id for the new entry"));
            }
            return true;
        });
        return id;
    }

    bool update(qint64 id, const JournalEntry& entry, QString* error) override {
        QStringList assignments;
        for (const QString& column :
             (QLatin1String(kColumns) + QLatin1Char(',') + QLatin1String(kStateColumns))
                 .split(QLatin1Char(','))) {
            assignments << column.trimmed() + QStringLiteral(" = ?");
        }
        bool found = true;
        const bool ran = run(error, [&](QString* e) {
            QSqlQuery query(db());
            query.prepare(QStringLiteral("UPDATE journal_entries SET %1 WHERE id = ?")
                              .arg(assignments.join(QStringLiteral(", "))));
            for (const QVariant& value : entryValues(entry)) {
                query.addBindValue(value);
            }
            query.addBindValue(id);
            if (!query.exec()) {
                return fail(e, oneLine(query.lastError()));
            }
            found = query.numRowsAffected() == 1;
            return true;
        });
        if (ran && !found) {
            return fail(error, QStringLiteral("no entry %1 in the journal").arg(id));
        }
        return ran;
    }

    std::vector<JournalEntry> list(const JournalFilter& filter, QString* error) override {
        QStringList conditions;
        if (!filter.imei.isEmpty()) {
            conditions << QStringLiteral("imei = ?");
        }
        if (filter.since) {
            conditions << QStringLiteral("time >= ?");
        }
        std::vector<JournalEntry> entries;
        run(error, [&](QString* e) {
            entries.clear();
            QSqlQuery query(db());
            query.setForwardOnly(true);
            query.prepare(QStringLiteral("SELECT id, %1 FROM journal_entries%2 ORDER BY id")
                              .arg(QLatin1String(kColumns),
                                   conditions.isEmpty()
                                       ? QString()
                                       : QStringLiteral(" WHERE ") +
                                             conditions.join(QStringLiteral(" AND "))));
            if (!filter.imei.isEmpty()) {
                query.addBindValue(filter.imei);
            }
            if (filter.since) {
                query.addBindValue(timeText(*filter.since));
            }
            QSqlError failure;
            if (!query.exec() ||
                !readAll(
                    query, [&](const QSqlQuery& row) { entries.push_back(read(row, false)); },
                    &failure)) {
                entries.clear();
                return fail(e, oneLine(failure.isValid() ? failure : query.lastError()));
            }
            return true;
        });
        return entries;
    }

    std::optional<JournalEntry> entry(qint64 id, QString* error) override {
        return one(QStringLiteral("WHERE id = ?"), id, error);
    }

    std::optional<JournalEntry> latestFor(const QString& imei, QString* error) override {
        // Newest by id: the order entries were stored in, whatever the stations' clocks say.
        return one(QStringLiteral("WHERE imei = ? AND before_state IS NOT NULL "
                                  "AND kind IN ('%1', '%2') ORDER BY id DESC LIMIT 1")
                       .arg(QLatin1String(EntryKind::kSave), QLatin1String(EntryKind::kProvision)),
                   text(imei), error);
    }

    QByteArray exportCsv(QString* error) override {
        std::string csv;
        const bool ok = run(error, [&](QString* e) {
            csv = csvRecord({"id", "time", "station", "port", "imei", "device_id", "firmware",
                             "kind", "result", "profile", "profile_sha256", "codes"});
            QSqlQuery query(db());
            query.setForwardOnly(true);
            const auto utf8 = [](const QString& value) { return value.toUtf8().toStdString(); };
            QSqlError failure;
            if (!query.exec(QStringLiteral("SELECT id, %1 FROM journal_entries ORDER BY id")
                                .arg(QLatin1String(kColumns))) ||
                !readAll(
                    query,
                    [&](const QSqlQuery& row) {
                        const JournalEntry x = read(row, false);
                        csv += csvRecord(
                            {std::to_string(x.id), utf8(timeText(x.time)), utf8(x.station),
                             utf8(x.port), utf8(x.imei), utf8(x.deviceId), utf8(x.firmware),
                             utf8(x.kind), utf8(x.result), utf8(x.profileName),
                             utf8(x.profileSha256), utf8(x.codesWritten.join(QLatin1Char(' ')))});
                    },
                    &failure)) {
                return fail(e, oneLine(failure.isValid() ? failure : query.lastError()));
            }
            return true;
        });
        return ok ? QByteArray::fromStdString(csv) : QByteArray();
    }

    std::optional<JournalCheck> check(QString* error) override {
        JournalCheck result;
        const bool ran = run(error, [&](QString*) {
            result = m_backend == Backend::Sqlite ? checkSqlite() : checkPostgres();
            return true;
        });
        return ran ? std::optional(result) : std::nullopt;
    }

private:
    static QString kPostgresLockTimeout() {
        return QStringLiteral("SET lock_timeout = %1").arg(kCallLockTimeoutMs);
    }

    bool fail(QString* error, const QString& cause) const {
        if (error != nullptr) {
            *error = QStringLiteral("journal %1: %2").arg(m_shown, cause);
        }
        return false;
    }

    bool exec(const QString& statement, QString* error) {
        QSqlQuery query(db());
        if (!query.exec(statement)) {
            return fail(error, oneLine(query.lastError()));
        }
        return true;
    }

    // Runs one call (true when it succeeded): only on the file the journal was opened on, and
    // on an open connection. A PostgreSQL call that failed because the connection dropped (a
    // server restart, a network cut) runs once more on a reopened one. An insert the server
    // took just before the connection dropped may then be stored twice; never lost.
    template <typename Call>
    bool run(QString* error, Call&& call) {
        if (!ready(error)) {
            return false;
        }
        if (call(error)) {
            return true;
        }
        if (m_backend != Backend::Postgres ||
            (db().isOpen() && QSqlQuery(db()).exec(QStringLiteral("SELECT 1")))) {
            return false;  // the statement's own failure
        }
        return reconnect(error) && call(error);
    }

    // An open connection is never asked after it could not be reopened: Qt would print
    // "database not open" on standard error for every statement.
    bool ready(QString* error) {
        if (m_backend == Backend::Sqlite) {
            return sameFile(error);
        }
        return db().isOpen() || reconnect(error);
    }

    bool reconnect(QString* error) {
        QSqlDatabase database = db();
        database.close();
        const int attempts = int(std::size(kReconnectPausesMs)) + 1;
        QString cause;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            if (attempt > 0) {
                QThread::msleep(kReconnectPausesMs[attempt - 1]);
            }
            if (!database.open()) {
                cause = oneLine(database.lastError());
                continue;
            }
            QString setup;
            if (exec(QStringLiteral("SET client_min_messages = warning"), &setup) &&
                exec(kPostgresLockTimeout(), &setup)) {
                return true;
            }
            cause = setup;
            database.close();
        }
        return fail(error, QStringLiteral("the connection dropped and could not be opened again "
                                          "(%1 attempts): %2")
                               .arg(attempts)
                               .arg(cause));
    }

    // Another connection switching the same new file can make the switch fail at once with
    // "database is locked" (SQLite does not wait where waiting could deadlock), so it is tried
    // again until the opening's busy timeout has passed.
    bool switchToWal(QString* error) {
        const QDeadlineTimer deadline(kOpenBusyTimeoutMs);
        for (;;) {
            QSqlQuery query(db());
            QString cause;
            if (query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && query.next()) {
                const QString mode = query.value(0).toString();
                if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
                    return true;
                }
                cause = QStringLiteral("the journal mode stayed %1 instead of WAL").arg(mode);
            } else {
                cause = oneLine(query.lastError());
                // SQLITE_BUSY and SQLITE_LOCKED pass; anything else (not a database) stays.
                const QString code = query.lastError().nativeErrorCode();
                if (code != QLatin1String("5") && code != QLatin1String("6")) {
                    return fail(error, cause);
                }
            }
            if (deadline.hasExpired()) {
                return fail(error, cause);
            }
            QThread::msleep(kWalRetryPauseMs);
        }
    }

#ifdef Q_OS_UNIX
    bool statFile(struct stat* info) const {
        return ::stat(QFile::encodeName(m_path).constData(), info) == 0;
    }
#endif

    // The device and inode of the file as opened: a file deleted or replaced under a running
    // program (a --watch station) must not swallow its entries. Windows does not let an open
    // file be deleted.
    bool rememberFile(QString* error) {
#ifdef Q_OS_UNIX
        struct stat info {};
        if (!statFile(&info)) {
            return fail(error, QStringLiteral("the file cannot be found after opening it: %1")
                                   .arg(QString::fromLocal8Bit(std::strerror(errno))));
        }
        m_device = info.st_dev;
        m_inode = info.st_ino;
#else
        Q_UNUSED(error)
#endif
        return true;
    }

    bool sameFile(QString* error) const {
#ifdef Q_OS_UNIX
        struct stat info {};
        if (!statFile(&info)) {
            return fail(error, QStringLiteral("the file was deleted while this program had it "
                                              "open; nothing is written into a deleted file "
                                              "(start the program again for a new journal)"));
        }
        if (info.st_dev != m_device || info.st_ino != m_inode) {
            return fail(error, QStringLiteral("the file was replaced by another one while this "
                                              "program had it open; nothing is written into "
                                              "the old one (start the program again to use "
                                              "the new one)"));
        }
#else
        Q_UNUSED(error)
#endif
        return true;
    }

    // Creates the tables, or checks the version of those there, in one transaction that takes
    // the write lock first, so two processes opening a new journal at once do not collide.
    bool createSchema(QString* error) {
        const bool sqlite = m_backend == Backend::Sqlite;
        if (!exec(sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), error)) {
            return false;
        }
        const bool created = createSchemaInTransaction(error);
        if (!created) {
            QSqlQuery rollback(db());
            rollback.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
        return exec(QStringLiteral("COMMIT"), error);
    }
    bool createSchemaInTransaction(QString* error) {
        if (m_backend == Backend::Postgres &&
            !exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kSchemaLockKey), error)) {
            return false;
        }
        if (!exec(QStringLiteral("CREATE TABLE IF NOT EXISTS journal_meta ("
                                 "name TEXT PRIMARY KEY, value TEXT NOT NULL)"),
                  error)) {
            return false;
        }
        QSqlQuery query(db());
        if (!query.exec(
                QStringLiteral("SELECT value FROM journal_meta WHERE name = 'schema_version'"))) {
            return fail(error, oneLine(query.lastError()));
        }
        if (query.next()) {
            bool ok = false;
            const QString stored = query.value(0).toString();
            const int version = stored.toInt(&ok);
            if (!ok || version < 1) {
                return fail(
                    error,
                    QStringLiteral("schema version \"%1\" is not a version number").arg(stored));
            }
            if (version > kSchemaVersion) {
                return fail(error, QStringLiteral("schema version %1 is newer than this program "
                                                  "knows (version %2); update qn470-config")
                                       .arg(version)
                                       .arg(kSchemaVersion));
            }
        } else if (!exec(QStringLiteral("INSERT INTO journal_meta (name, value) "
                                        "VALUES ('schema_version', '%1')")
                             .arg(kSchemaVersion),
                         error)) {
            return false;
        }
        return exec(entriesTable(m_backend), error) &&
               exec(QStringLiteral("CREATE INDEX IF NOT EXISTS journal_entries_imei "
                                   "ON journal_entries (imei, id)"),
                    error);
    }

    std::optional<JournalEntry> one(const QString& where, const QVariant& value, QString* error) {
        std::optional<JournalEntry> found;
        const bool ran = run(error, [&](QString* e) {
            found.reset();
            QSqlQuery query(db());
            query.setForwardOnly(true);
            query.prepare(QStringLiteral("SELECT id, %1, %2 FROM journal_entries %3")
                              .arg(QLatin1String(kColumns), QLatin1String(kStateColumns), where));
            query.addBindValue(value);
            if (!query.exec()) {
                return fail(e, oneLine(query.lastError()));
            }
            if (query.next()) {
                found = read(query, true);
            } else if (query.lastError().isValid()) {
                return fail(e, oneLine(query.lastError()));  // not "none": the read failed
            }
            return true;
        });
        if (ran && !found && error != nullptr) {
            error->clear();  // none, which is no error
        }
        return ran ? found : std::nullopt;
    }

    JournalCheck checkSqlite() {
        JournalCheck result;
        QSqlQuery query(db());
        query.setForwardOnly(true);
        QSqlError failure;
        if (!query.exec(QStringLiteral("PRAGMA integrity_check")) ||
            !readAll(
                query,
                [&](const QSqlQuery& row) {
                    if (const QString line = row.value(0).toString(); line != QLatin1String("ok")) {
                        result.problems << line;
                    }
                },
                &failure)) {
            result.problems << oneLine(failure.isValid() ? failure : query.lastError());
        }
        if (result.problems.isEmpty()) {
            countEntries(QStringLiteral("SELECT id FROM journal_entries"), result);
        }
        return result;
    }

    // PostgreSQL checks a page's checksum when it reads it (when the cluster has them), and
    // amcheck needs rights a journal's owner rarely has: so every entry is read, states too,
    // to the end, and the rows read are held against count(*).
    JournalCheck checkPostgres() {
        JournalCheck result;
        countEntries(QStringLiteral("SELECT id, %1, %2 FROM journal_entries ORDER BY id")
                         .arg(QLatin1String(kColumns), QLatin1String(kStateColumns)),
                     result);
        QSqlQuery count(db());
        if (!count.exec(QStringLiteral("SELECT count(*) FROM journal_entries")) || !count.next()) {
            result.problems << oneLine(count.lastError());
        } else if (result.problems.isEmpty() && count.value(0).toLongLong() != result.entries) {
            result.problems << QStringLiteral("%1 entries counted, %2 read")
                                   .arg(count.value(0).toLongLong())
                                   .arg(result.entries);
        }
        return result;
    }

    // Reads every row of the statement, counting it; a failure is a problem found.
    void countEntries(const QString& statement, JournalCheck& result) {
        QSqlQuery query(db());
        query.setForwardOnly(true);
        QSqlError failure;
        result.entries = 0;
        if (!query.exec(statement) ||
            !readAll(
                query, [&](const QSqlQuery&) { ++result.entries; }, &failure)) {
            result.problems << QStringLiteral("reading the entries stopped after %1: %2")
                                   .arg(result.entries)
                                   .arg(oneLine(failure.isValid() ? failure : query.lastError()));
        }
    }

    static JournalEntry read(const QSqlQuery& query, bool withStates) {
        JournalEntry e;
        e.id = query.value(0).toLongLong();
        e.time = QDateTime::fromString(query.value(1).toString(), Qt::ISODateWithMs).toUTC();
        e.station = query.value(2).toString();
        e.port = query.value(3).toString();
        e.imei = query.value(4).toString();
        e.deviceId = query.value(5).toString();
        e.firmware = query.value(6).toString();
        e.kind = query.value(7).toString();
        e.result = query.value(8).toString();
        e.profileName = query.value(9).toString();
        e.profileSha256 = query.value(10).toString();
        e.codesWritten = query.value(11).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (withStates) {
            e.before = query.value(12).toByteArray();
            e.after = query.value(13).toByteArray();
        }
        return e;
    }

    Backend m_backend;
    QString m_shown;  // the location as messages show it, without a password
    QString m_path;   // the SQLite file
    QString m_connection;
    quint64 m_device = 0;  // the SQLite file's identity when opened
    quint64 m_inode = 0;
};

std::unique_ptr<Journal> refuse(const QString& location, const QString& cause, QString* error) {
    if (error != nullptr) {
        *error = QStringLiteral("journal %1: %2").arg(Journal::shownLocation(location), cause);
    }
    return nullptr;
}

}  // namespace

QString Journal::defaultLocation() {
    // The window's data folder (its application name), whichever program asks: qn470 and
    // qn470-config share one journal.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/qn470-config");
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder)) {
        // The states are whole profiles, passwords and all: the owner's only.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return QLatin1String(kSqliteScheme) + folder + QStringLiteral("/journal.sqlite");
}

QString Journal::shownLocation(const QString& location) {
    if (location.startsWith(QLatin1String(kSqliteScheme))) {
        return location;
    }
    // Read as text, not as a URL: a location a URL parser refuses (a "%zz", a space, a '#' or a
    // '/' in the password) still has its password hidden. The user's part runs to the last '@'.
    const qsizetype separator = location.indexOf(QLatin1String("://"));
    const qsizetype start = separator < 0 ? 0 : separator + 3;
    const qsizetype at = location.lastIndexOf(QLatin1Char('@'));
    const qsizetype colon = at < start ? -1 : location.indexOf(QLatin1Char(':'), start);
    if (colon < 0 || colon + 1 >= at) {
        return location;
    }
    return location.left(colon + 1) + QStringLiteral("***") + location.mid(at);
}

std::unique_ptr<Journal> Journal::open(const QString& location, QString* error) {
    if (location.startsWith(QLatin1String(kSqliteScheme))) {
        const QString path = location.mid(int(sizeof kSqliteScheme) - 1);
        if (path.isEmpty()) {
            return refuse(location, QStringLiteral("no file named; %1").arg(kAcceptedForms), error);
        }
        auto journal = std::make_unique<SqlJournal>(Backend::Sqlite, location, path);
        if (!journal->addConnection(error)) {
            return nullptr;
        }
        QSqlDatabase db = journal->db();
        db.setDatabaseName(path);
        // Set when the file is opened, before anything else is asked of it.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kOpenBusyTimeoutMs));
        db = QSqlDatabase();  // no copy may outlive the journal's connection
        if (!journal->start(error)) {
            return nullptr;
        }
        return journal;
    }

    const QString shown = shownLocation(location);
    const QUrl url(location, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() ||
        (scheme != QLatin1String("postgresql") && scheme != QLatin1String("postgres"))) {
        return refuse(location, QStringLiteral("not a journal location; %1").arg(kAcceptedForms),
                      error);
    }
    const QString database = url.path(QUrl::FullyDecoded).mid(1);
    // A unix socket folder comes as ?host=/path, as libpq takes it.
    const QString host =
        QUrlQuery(url).hasQueryItem(QStringLiteral("host"))
            ? QUrlQuery(url).queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded)
            : url.host();
    if (url.userName(QUrl::FullyDecoded).isEmpty() || host.isEmpty() || database.isEmpty() ||
        database.contains(QLatin1Char('/'))) {
        return refuse(location,
                      QStringLiteral("user, host and database are needed; %1").arg(kAcceptedForms),
                      error);
    }
    auto journal = std::make_unique<SqlJournal>(Backend::Postgres, shown);
    if (!journal->addConnection(error)) {
        return nullptr;
    }
    QSqlDatabase db = journal->db();
    db.setHostName(host);
    db.setPort(url.port(5432));
    db.setUserName(url.userName(QUrl::FullyDecoded));
    db.setPassword(url.password(QUrl::FullyDecoded));
    db.setDatabaseName(database);
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kPostgresConnectTimeoutS));
    db = QSqlDatabase();
    if (!journal->start(error)) {
        return nullptr;
    }
    return journal;
}

}  // namespace qn470
