#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
const QString organisation = QStringLiteral("Slots_Brackmoor");
constexpr int temporaryLetters = 6;
// What every name a save makes beside a file carries after the file's name: a person's
// own copy (`brackmoor.ini.backup`, `allslot.ini.Monday`) never does, so the start's
// clearing of an unfinished save can tell the game's leftovers from anything else.
const QString saveMark = QStringLiteral(".brackmoor-saving-");

// `prefix` and six letters, as the settings library ends the names of its own temporaries.
QString withLetters(QString prefix) {
    for (int i = 0; i < temporaryLetters; ++i) {
        const quint32 letter = QRandomGenerator::global()->bounded(52);
        prefix += QLatin1Char(char(letter < 26 ? 'a' + letter : 'A' + letter - 26));
    }
    return prefix;
}

// A name of the save's own beside `path`. The settings library's temporaries for it
// add a dot and six letters, or `.lock`, and so keep the mark.
QString markedBeside(const QString& path) {
    return withLetters(path + saveMark);
}

// True when the file the settings library has just written at `path` holds all that
// `writer` holds. The library takes a write that a file-size limit or a full disk cut
// short for a whole one, and would hand a cut file on as saved. It keeps what it read
// or wrote by the file's name, so the file is read afresh under a second name, a link
// to it; where no link can be made, a file the size limit stopped is told by its size.
bool readsBack(const QSettings& writer, const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    QString twin;
    for (int attempt = 0; attempt < 100 && twin.isEmpty(); ++attempt) {
        const QString name = withLetters(path + QLatin1Char('.'));
        if (::link(file.constData(), QFile::encodeName(name).constData()) == 0)
            twin = name;
        else if (errno != EEXIST)
            break;
    }
    if (twin.isEmpty()) {
        struct stat info {};
        rlimit limit{};
        return ::stat(file.constData(), &info) == 0 && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
               (limit.rlim_cur == RLIM_INFINITY || rlim_t(info.st_size) < limit.rlim_cur);
    }
    bool same = false;
    {
        const QSettings copy(twin, QSettings::IniFormat);
        QStringList keys = writer.allKeys();
        QStringList read = copy.allKeys();
        keys.sort();
        read.sort();
        same = copy.status() == QSettings::NoError && read == keys &&
               std::all_of(keys.cbegin(), keys.cend(), [&](const QString& key) {
                   // As text: a list the library read as one type comes back as another.
                   return copy.value(key).toStringList() == writer.value(key).toStringList();
               });
    }
    ::unlink(QFile::encodeName(twin).constData());
    return same;
}

// Writes all `size` bytes. A write the size limit or a full disk cuts short fails at
// the next one: no signal ends the game for it (the program ignores SIGXFSZ).
bool writeAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size_t(size));
        if (wrote < 0 && errno != EINTR)
            return false;
        if (wrote > 0) {
            data += wrote;
            size -= wrote;
        }
    }
    return true;
}

// True when `path` holds a plain file (through any symlink) or nothing: what the settings
// library can read and replace without waiting. Opening a pipe waits for a writer, and a
// device may never answer (the toolkit's own file test takes a device for a file).
bool plainOrMissing(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return S_ISREG(info.st_mode);
    return errno == ENOENT;
}

// Clears what stands at a settings lock's place in a folder only this game uses: a
// lock file, a pipe, a socket, a link (never what it leads to) or an empty directory was
// left there by someone's unfinished work, and nobody will ever let it go. A directory
// with contents may hold a person's files, and is left to fail the save. True when the
// place is free.
bool clearLeftLock(const QString& lockName) {
    const QByteArray name = QFile::encodeName(lockName);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT;
    const int cleared =
        S_ISDIR(info.st_mode) ? ::rmdir(name.constData()) : ::unlink(name.constData());
    return cleared == 0 || errno == ENOENT;
}

// Puts the renames made in `folders` on disk, so that a power cut does not undo a told
// save. A folder the game may not read cannot be opened for this, and is left to the
// system.
void syncFolders(const QStringList& folders) {
    for (const QString& folder : folders) {
        const int fd =
            ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}

QString keyOf(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}
} // namespace

struct IniSettingsStore::File {
    explicit File(QString name) : path(std::move(name)) {}
    QString path;
    // Read once, and kept for the store's life: what the file held when the game
    // started.
    std::unique_ptr<QSettings> reader;
    // Written since the last flush that stored it, by "section/key": a flush that fails
    // keeps it for the next to try again.
    QMap<QString, QString> pending;
    // Stored by this store's flushes, over what the reader holds.
    QMap<QString, QString> stored;
};

// A file's next contents, whole on disk under a name of their own, and the settings
// lock held until they have replaced the file.
struct IniSettingsStore::Prepared {
    File* file = nullptr;
    // Empty once it has replaced the file.
    QString temporary;
    QString target;
    std::unique_ptr<QLockFile> lock;
    // The file as it was, kept under a second name until the other files have taken
    // their next contents too, so that it can be given back if one of them cannot.
    QString before;
    bool targetWasMissing = false;
};

IniSettingsStore::IniSettingsStore(RenameCall rename) : m_rename(rename ? rename : &::rename) {}
IniSettingsStore::~IniSettingsStore() = default;

IniSettingsStore::File& IniSettingsStore::fileFor(const QString& application) {
    std::unique_ptr<File>& file = m_files[application];
    if (!file) {
        file = std::make_unique<File>(filePath(application));
        if (m_soleUser)
            clearLeftovers(file->path);
    }
    // A file of its own, not the settings library's organisation and system files: it
    // would read those too, and a pipe in their place would hold the start for ever.
    if (!file->reader && plainOrMissing(file->path))
        file->reader = std::make_unique<QSettings>(file->path, QSettings::IniFormat);
    return *file;
}

void IniSettingsStore::setSoleUser(bool sole) {
    if (sole && !m_soleUser)
        for (const auto& entry : m_files)
            clearLeftovers(entry.second->path);
    m_soleUser = sole;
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
    for (const QMap<QString, QString>* known : {&file.pending, &file.stored}) {
        const auto written = known->constFind(keyOf(section, key));
        if (written != known->cend())
            return *written;
    }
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
    // Every file's next contents are written whole before any replaces its file, and
    // then they replace them back to back: the slot's credit and the jackpot meters are
    // one moment's, unless the process ends in the instant between two renames. Every
    // file is tried, so that the failure names each one that stands in the way.
    std::vector<Prepared> ready;
    for (const auto& entry : m_files) {
        File& file = *entry.second;
        if (file.pending.isEmpty())
            continue;
        Prepared next;
        next.file = &file;
        if (prepare(file, next))
            ready.push_back(std::move(next));
        else if (!failed.contains(file.path))
            failed.push_back(file.path);
    }
    // One file that cannot be saved keeps the others as they were too: a slot's credit
    // from before a spin beside meters from after it would pay the spin's growth twice.
    if (failed.isEmpty() && replace(ready, failed)) {
        for (const Prepared& next : ready) {
            File& file = *next.file;
            for (auto it = file.pending.cbegin(); it != file.pending.cend(); ++it)
                file.stored.insert(it.key(), it.value());
            file.pending.clear();
        }
    }
    for (const Prepared& next : ready)
        if (!next.temporary.isEmpty())
            QFile::remove(next.temporary);
    ready.clear(); // the settings locks let go
    m_failure.clear();
    for (const QString& file : std::as_const(failed))
        m_failure += (m_failure.isEmpty() ? QString() : QStringLiteral("\r")) + file +
                     QStringLiteral(" could not be written.");
    return m_failure.isEmpty();
}

bool IniSettingsStore::replace(std::vector<Prepared>& ready, QStringList& failed) {
    // Each file but the last keeps its present contents under a second name, a link that
    // copies nothing, until the last rename is done. A file whose link cannot be made (a
    // file system without them) is replaced all the same, and stays so if a later
    // rename fails: the failure is told either way.
    for (std::size_t i = 0; i + 1 < ready.size(); ++i) {
        Prepared& next = ready[i];
        const QString before = markedBeside(next.target);
        if (::link(QFile::encodeName(next.target).constData(),
                   QFile::encodeName(before).constData()) == 0)
            next.before = before;
        else
            next.targetWasMissing = errno == ENOENT;
    }
    QStringList folders;
    std::size_t replaced = 0;
    for (; replaced < ready.size(); ++replaced) {
        Prepared& next = ready[replaced];
        if (m_rename(QFile::encodeName(next.temporary).constData(),
                     QFile::encodeName(next.target).constData()) != 0) {
            failed.push_back(next.file->path);
            break;
        }
        next.temporary.clear();
        const QString folder = QFileInfo(next.target).absolutePath();
        if (!folders.contains(folder))
            folders.push_back(folder);
    }
    const bool all = replaced == ready.size();
    // The files replaced before a rename failed get back what they held: the save is
    // told as failed, and the files stay one moment's.
    while (!all && replaced > 0) {
        Prepared& next = ready[--replaced];
        const QByteArray target = QFile::encodeName(next.target);
        if (!next.before.isEmpty() &&
            m_rename(QFile::encodeName(next.before).constData(), target.constData()) == 0)
            next.before.clear();
        else if (next.targetWasMissing)
            ::unlink(target.constData());
    }
    for (const Prepared& next : ready)
        if (!next.before.isEmpty())
            QFile::remove(next.before);
    syncFolders(folders);
    return all;
}

bool IniSettingsStore::prepare(File& file, Prepared& next) {
    // Replaced since it was read by something the settings library would wait on.
    if (!file.reader || !plainOrMissing(file.path))
        return false;
    const QString lockName = file.path + QStringLiteral(".lock");
    // The lock's try opens what stands there to read its holder: a pipe would hold it
    // for ever, a directory until the try gives up. Neither is a lock anyone holds; where
    // another game may use the folder, it is not this one's to clear either.
    if (m_soleUser ? !clearLeftLock(lockName) : !plainOrMissing(lockName))
        return false;
    // Held until the file is replaced: a lock that is not let go in time fails the save
    // instead of the wait the settings library would make without bound.
    next.lock = std::make_unique<QLockFile>(lockName);
    if (!next.lock->tryLock(lockWaitMs)) {
        next.lock.reset();
        return false;
    }
    // A link is followed, as the settings library follows it: the file it leads to is
    // the one replaced.
    const QString canonical = QFileInfo(file.path).canonicalFilePath();
    next.target = canonical.isEmpty() ? file.path : canonical;
    if (!writeTemporary(file, next)) {
        if (!next.temporary.isEmpty())
            QFile::remove(next.temporary);
        next.lock.reset();
        return false;
    }
    return true;
}

bool IniSettingsStore::writeTemporary(File& file, Prepared& next) {
    // What the file holds now, under a name of our own beside it, with the file's own
    // permissions (a folder shared between users keeps it readable to them all).
    const QByteArray target = QFile::encodeName(next.target);
    const int source = ::open(target.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (source < 0 ? errno != ENOENT : ::fstat(source, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (source >= 0)
            ::close(source);
        return false;
    }
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const QString name = markedBeside(next.target);
        fd = ::open(QFile::encodeName(name).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            next.temporary = name;
        else if (errno != EEXIST)
            break;
    }
    bool whole = fd >= 0;
    if (whole && source >= 0)
        whole = ::fchmod(fd, info.st_mode & 07777) == 0;
    char block[16384];
    for (ssize_t got = 1; whole && source >= 0 && got != 0;) {
        got = ::read(source, block, sizeof block);
        whole = got >= 0 ? writeAll(fd, block, got) : errno == EINTR;
    }
    if (source >= 0)
        ::close(source);
    if (fd >= 0 && ::close(fd) != 0)
        whole = false;
    if (!whole)
        return false;
    {
        // The settings library merges what was written into the copy and writes it whole,
        // in its own format, through a file of its own and a rename; what it wrote is
        // read back before it counts. A settings object of its own for each flush: the
        // library keeps the first error an object met for the object's life.
        QSettings writer(next.temporary, QSettings::IniFormat);
        for (auto it = file.pending.cbegin(); it != file.pending.cend(); ++it)
            writer.setValue(it.key(), it.value());
        writer.sync();
        // Only a failed write counts here: a file that could not be parsed when it was
        // read is replaced whole by this sync.
        if (writer.status() == QSettings::AccessError || !readsBack(writer, next.temporary))
            return false;
    }
    // On disk before it takes the file's name.
    const int written =
        ::open(QFile::encodeName(next.temporary).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool synced = written >= 0 && ::fsync(written) == 0;
    if (written >= 0)
        ::close(written);
    return synced;
}

void IniSettingsStore::clearLeftovers(const QString& path) {
    // Only names this store and the settings library make: the file's name, the save's
    // mark and six letters, what the library's own rename or lock adds to that, nothing
    // else.
    const QFileInfo file(path);
    const QRegularExpression ours(
        QStringLiteral("^%1%2[A-Za-z]{%3}(\\.[A-Za-z]{%3}|\\.lock)?$")
            .arg(QRegularExpression::escape(file.fileName()), QRegularExpression::escape(saveMark))
            .arg(temporaryLetters));
    const QDir dir = file.absoluteDir();
    for (const QString& name :
         dir.entryList({file.fileName() + saveMark + QLatin1Char('*')},
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray left = QFile::encodeName(dir.filePath(name));
        struct stat info {};
        if (ours.match(name).hasMatch() && ::lstat(left.constData(), &info) == 0 &&
            S_ISREG(info.st_mode))
            ::unlink(left.constData());
    }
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
