#include "shared/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace {
const QString organisation = QStringLiteral("Slots_Brackmoor");

// True when `path` holds a plain file (through any symlink) or nothing: what the settings
// library can read and replace without waiting. Opening a pipe waits for a writer, and a
// device may never answer (the toolkit's own file test takes a device for a file).
bool plainOrMissing(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return S_ISREG(info.st_mode);
    return errno == ENOENT;
}

QString keyOf(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}
} // namespace

struct IniSettingsStore::File {
    explicit File(QString name) : path(std::move(name)) {}
    QString path;
    // Read once, and kept for the store's life: the settings library keeps what a sync
    // could not store with the file it read, for the next sync to try again.
    std::unique_ptr<QSettings> reader;
    // Written since the last flush that handed it to the settings library, by
    // "section/key".
    QMap<QString, QString> pending;
    // The last sync of this file failed: the settings library still holds what it lost.
    bool unsaved = false;
};

IniSettingsStore::IniSettingsStore() = default;
IniSettingsStore::~IniSettingsStore() = default;

IniSettingsStore::File& IniSettingsStore::fileFor(const QString& application) {
    std::unique_ptr<File>& file = m_files[application];
    if (!file)
        file = std::make_unique<File>(filePath(application));
    // A file of its own, not the settings library's organisation and system files: it
    // would read those too, and a pipe in their place would hold the start for ever.
    if (!file->reader && plainOrMissing(file->path))
        file->reader = std::make_unique<QSettings>(file->path, QSettings::IniFormat);
    return *file;
}

QString IniSettingsStore::folder() {
    // The settings library's own rule for a user's INI files, worked out without making a
    // settings object, which would read files to begin with.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(QFileInfo(config).absoluteFilePath() + QLatin1Char('/') + organisation);
}

QString IniSettingsStore::filePath(const QString& application) {
    return folder() + QLatin1Char('/') + application + QStringLiteral(".ini");
}

QString IniSettingsStore::read(const QString& application, const QString& section,
                               const QString& key) {
    File& file = fileFor(application);
    const auto written = file.pending.constFind(keyOf(section, key));
    if (written != file.pending.cend())
        return *written;
    if (!file.reader)
        return {};
    const QVariant value = file.reader->value(keyOf(section, key));
    // A hand-edited value with commas comes back as a list; keep its text so that it
    // fails to convert like any other garbage instead of turning into something else.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool IniSettingsStore::write(const QString& application, const QString& section, const QString& key,
                             const QString& value) {
    File& file = fileFor(application);
    // The settings library asks by opening the file: only a plain one may be asked.
    if (!file.reader || !plainOrMissing(file.path) || !file.reader->isWritable()) {
        // Nothing reaches the file, so its flush finds nothing to do: the refusal is
        // kept for the flush to report.
        if (!m_refused.contains(file.path))
            m_refused.push_back(file.path);
        return false;
    }
    file.pending.insert(keyOf(section, key), value);
    return true;
}

bool IniSettingsStore::flush() {
    QStringList failed = std::exchange(m_refused, {});
    for (const auto& entry : m_files) {
        File& file = *entry.second;
        if ((!file.pending.isEmpty() || file.unsaved) && !flushFile(file) &&
            !failed.contains(file.path))
            failed.push_back(file.path);
    }
    m_failure.clear();
    for (const QString& file : std::as_const(failed))
        m_failure += (m_failure.isEmpty() ? QString() : QStringLiteral("\r")) + file +
                     QStringLiteral(" could not be written.");
    return m_failure.isEmpty();
}

bool IniSettingsStore::flushFile(File& file) {
    // Replaced since it was read by something the sync would wait on.
    if (!file.reader || !plainOrMissing(file.path))
        return false;
    const QString lockName = file.path + QStringLiteral(".lock");
    if (m_soleUser)
        QFile::remove(lockName);
    {
        // The sync takes this same lock and would wait for it without bound. The game
        // holds the folder, so nobody takes the lock between this try and the sync; a
        // lock that is not let go in time fails the save instead, and what was written
        // is kept for the next flush.
        QLockFile lock(lockName);
        if (!lock.tryLock(lockWaitMs))
            return false;
    }
    // A settings object of its own for each flush, sharing the reader's file: the
    // library keeps the first error an object met for the object's life, so only a new
    // one tells whether this sync stored the file. Its end takes the update it asked
    // for with it: no sync runs later, from the event loop of a box telling the failure
    // or from a destructor, after the failure has been told.
    QSettings writer(file.path, QSettings::IniFormat);
    for (auto it = file.pending.cbegin(); it != file.pending.cend(); ++it)
        writer.setValue(it.key(), it.value());
    file.pending.clear();
    writer.sync();
    // Only a failed write counts here: a file that could not be parsed when it was read
    // is replaced whole by this sync.
    file.unsaved = writer.status() == QSettings::AccessError;
    return !file.unsaved;
}

QString MemorySettingsStore::address(const QString& application, const QString& section,
                                     const QString& key) {
    return application + QLatin1Char('\x1f') + section + QLatin1Char('\x1f') + key;
}

QString MemorySettingsStore::read(const QString& application, const QString& section,
                                  const QString& key) {
    return m_values.value(address(application, section, key));
}

bool MemorySettingsStore::write(const QString& application, const QString& section,
                                const QString& key, const QString& value) {
    if (m_failWrites)
        return false;
    m_values.insert(address(application, section, key), value);
    m_writes.push_back({application, section, key, value});
    return true;
}

void MemorySettingsStore::set(const QString& application, const QString& section,
                              const QString& key, const QString& value) {
    m_values.insert(address(application, section, key), value);
}

bool MemorySettingsStore::contains(const QString& application, const QString& section,
                                   const QString& key) const {
    return m_values.contains(address(application, section, key));
}
