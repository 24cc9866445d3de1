#include "journal/journal.h"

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
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QVariant>

namespace qn470 {
namespace {

// The schema this build writes and reads; a journal with a higher number is refused.
constexpr int kSchemaVersion = 1;
// Long enough for the window and several qn470 processes writing one SQLite file at once.
constexpr int kBusyTimeoutMs = 5000;
constexpr int kPostgresConnectTimeoutS = 10;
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

QString csvField(const QString& value) {
    static const QRegularExpression special(QStringLiteral("[,\"\r\n]"));
    if (!value.contains(special)) {
        return value;
    }
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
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

class SqlJournal final : public Journal {
public:
    SqlJournal(Backend backend, QString shownLocation)
        : m_backend(backend),
          m_shown(std::move(shownLocation)),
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
            // journal_mode needs the lock the busy timeout waits for, so the timeout comes first.
            // synchronous stays FULL: an entry must survive a power cut right after a save.
            if (!exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(kBusyTimeoutMs), error) ||
                !exec(QStringLiteral("PRAGMA journal_mode = WAL"), error)) {
                return false;
            }
        } else if (!exec(QStringLiteral("SET client_min_messages = warning"), error)) {
            // libpq would print every "already exists, skipping" notice on standard error.
            return false;
        }
        return createSchema(error);
    }

    qint64 record(const JournalEntry& entry, QString* error) override {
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
            fail(error, oneLine(query.lastError()));
            return -1;
        }
        const QVariant id =
            postgres ? (query.next() ? query.value(0) : QVariant()) : query.lastInsertId();
        bool ok = false;
        const qint64 value = id.toLongLong(&ok);
        if (!ok) {
            fail(error, QStringLiteral("the database gave no id for the new entry"));
            return -1;
        }
        return value;
    }

    bool update(qint64 id, const JournalEntry& entry, QString* error) override {
        QStringList assignments;
        for (const QString& column :
             (QLatin1String(kColumns) + QLatin1Char(',') + QLatin1String(kStateColumns))
                 .split(QLatin1Char(','))) {
            assignments << column.trimmed() + QStringLiteral(" = ?");
        }
        QSqlQuery query(db());
        query.prepare(QStringLiteral("UPDATE journal_entries SET %1 WHERE id = ?")
                          .arg(assignments.join(QStringLiteral(", "))));
        for (const QVariant& value : entryValues(entry)) {
            query.addBindValue(value);
        }
        query.addBindValue(id);
        if (!query.exec()) {
            return fail(error, oneLine(query.lastError()));
        }
        if (query.numRowsAffected() != 1) {
            return fail(error, QStringLiteral("no entry %1 in the journal").arg(id));
        }
        return true;
    }

    std::vector<JournalEntry> list(const JournalFilter& filter, QString* error) override {
        QStringList conditions;
        if (!filter.imei.isEmpty()) {
            conditions << QStringLiteral("imei = ?");
        }
        if (filter.since) {
            conditions << QStringLiteral("time >= ?");
        }
        QSqlQuery query(db());
        query.setForwardOnly(true);
        query.prepare(
            QStringLiteral("SELECT id, %1 FROM journal_entries%2 ORDER BY id")
                .arg(QLatin1String(kColumns),
                     conditions.isEmpty()
                         ? QString()
                         : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))));
        if (!filter.imei.isEmpty()) {
            query.addBindValue(filter.imei);
        }
        if (filter.since) {
            query.addBindValue(timeText(*filter.since));
        }
        std::vector<JournalEntry> entries;
        if (!query.exec()) {
            fail(error, oneLine(query.lastError()));
            return entries;
        }
        while (query.next()) {
            entries.push_back(read(query, false));
        }
        return entries;
    }

    std::optional<JournalEntry> entry(qint64 id, QString* error) override {
        return one(QStringLiteral("WHERE id = ?"), id, error);
    }

    std::optional<JournalEntry> latestFor(const QString& imei, QString* error) override {
        // Newest by id: the order entries were stored in, whatever the stations' clocks say.
        return one(QStringLiteral("WHERE imei = ? AND before_state IS NOT NULL "
                                  "ORDER BY id DESC LIMIT 1"),
                   text(imei), error);
    }

    QByteArray exportCsv(QString* error) override {
        QSqlQuery query(db());
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT id, %1 FROM journal_entries ORDER BY id")
                            .arg(QLatin1String(kColumns)))) {
            fail(error, oneLine(query.lastError()));
            return {};
        }
        QString csv = QStringLiteral(
            "id,time,station,port,imei,device_id,firmware,kind,result,profile,profile_sha256,"
            "codes\n");
        while (query.next()) {
            const JournalEntry e = read(query, false);
            const QStringList fields = {QString::number(e.id),
                                        timeText(e.time),
                                        e.station,
                                        e.port,
                                        e.imei,
                                        e.deviceId,
                                        e.firmware,
                                        e.kind,
                                        e.result,
                                        e.profileName,
                                        e.profileSha256,
                                        e.codesWritten.join(QLatin1Char(' '))};
            QStringList quoted;
            for (const QString& field : fields) {
                quoted << csvField(field);
            }
            csv += quoted.join(QLatin1Char(',')) + QLatin1Char('\n');
        }
        return csv.toUtf8();
    }

private:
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
        QSqlQuery query(db());
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT id, %1, %2 FROM journal_entries %3")
                          .arg(QLatin1String(kColumns), QLatin1String(kStateColumns), where));
        query.addBindValue(value);
        if (!query.exec()) {
            fail(error, oneLine(query.lastError()));
            return std::nullopt;
        }
        if (!query.next()) {
            if (error != nullptr) {
                error->clear();  // none, which is no error
            }
            return std::nullopt;
        }
        return read(query, true);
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
    QString m_connection;
};

std::unique_ptr<Journal> refuse(const QString& location, const QString& cause, QString* error) {
    if (error != nullptr) {
        *error = QStringLiteral("journal %1: %2").arg(location, cause);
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

std::unique_ptr<Journal> Journal::open(const QString& location, QString* error) {
    if (location.startsWith(QLatin1String(kSqliteScheme))) {
        const QString path = location.mid(int(sizeof kSqliteScheme) - 1);
        if (path.isEmpty()) {
            return refuse(location, QStringLiteral("no file named; %1").arg(kAcceptedForms), error);
        }
        auto journal = std::make_unique<SqlJournal>(Backend::Sqlite, location);
        if (!journal->addConnection(error)) {
            return nullptr;
        }
        QSqlDatabase db = journal->db();
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        db = QSqlDatabase();  // no copy may outlive the journal's connection
        if (!journal->start(error)) {
            return nullptr;
        }
        return journal;
    }

    const QUrl url(location, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() ||
        (scheme != QLatin1String("postgresql") && scheme != QLatin1String("postgres"))) {
        return refuse(location, QStringLiteral("not a journal location; %1").arg(kAcceptedForms),
                      error);
    }
    QUrl shownUrl = url;
    if (!shownUrl.password().isEmpty()) {
        shownUrl.setPassword(QStringLiteral("***"));
    }
    const QString shown = shownUrl.toString();
    const QString database = url.path(QUrl::FullyDecoded).mid(1);
    // A unix socket folder comes as ?host=/path, as libpq takes it.
    const QString host =
        QUrlQuery(url).hasQueryItem(QStringLiteral("host"))
            ? QUrlQuery(url).queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded)
            : url.host();
    if (url.userName(QUrl::FullyDecoded).isEmpty() || host.isEmpty() || database.isEmpty() ||
        database.contains(QLatin1Char('/'))) {
        return refuse(shown,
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
