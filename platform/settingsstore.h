// The per-user settings store: text values addressed by application, section and
// key. A missing key reads as the empty text.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <map>
#include <memory>
#include <vector>

class QSettings;

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    virtual QString read(const QString& application, const QString& section,
                         const QString& key) = 0;
    // False when the store refused the write; the stored value is then as it was.
    virtual bool write(const QString& application, const QString& section, const QString& key,
                       const QString& value) = 0;
    // Puts what was written on disk. Called at the end of every save, so a crash or a
    // killed session never loses a completed save. False when something written since
    // the last flush could not be stored (no permission, a read-only disk, a directory
    // in a file's place, a full disk, a file another program keeps locked), a refused
    // write included: failure() then says what.
    virtual bool flush() = 0;
    // What the last flush could not store; empty when it stored everything.
    virtual QString failure() const { return {}; }
};

// One INI file per application in the user's configuration folder:
// $XDG_CONFIG_HOME/Slots_Brackmoor/<application>.ini (~/.config when unset).
//
// What is written reaches the disk only at a flush, and what no flush has taken when
// the store ends is dropped: the store outlives the close's save, after which the
// folder may already be a new game's, and a save that failed has been told as final.
// A file's place holding something other than a plain file (a pipe, a socket, a
// device, a directory) reads as empty and refuses every write: opening it could wait
// for ever.
//
// A flush writes every file's next contents whole beside it, each under the file's name,
// a mark of the game's own and six letters, before any of them replaces its file; the
// replacements then follow back to back. When one file cannot be saved, none is
// replaced. Names with that mark left by a process that ended in the middle of a save
// are cleared once the store is the folder's sole user; nothing else beside the files is.
class IniSettingsStore final : public SettingsStore {
  public:
    // Gives a file its new contents, as rename(from, to) does; a test's own shows the
    // order of the replacements.
    using RenameCall = int (*)(const char* from, const char* to);

    // How long a flush waits for a file's settings lock before it gives the save up as
    // failed. The settings library itself would wait without bound on a lock that is
    // never let go: a lock left in a folder that has since become read-only, or another
    // program's. Something other than a plain file in the lock's place (a directory, a
    // pipe) fails the save at once, unless the store is the folder's sole user.
    static constexpr int lockWaitMs = 300;

    explicit IniSettingsStore(RenameCall rename = nullptr);
    ~IniSettingsStore() override;

    QString read(const QString& application, const QString& section, const QString& key) override;
    bool write(const QString& application, const QString& section, const QString& key,
               const QString& value) override;
    bool flush() override;
    QString failure() const override { return m_failure; }

    // Where an application's file lives.
    static QString filePath(const QString& application);
    // The folder of those files, found without opening any file.
    static QString folder();

    // Only this game uses the folder now (its caller holds the folder's lock), so
    // whatever stands at a file's settings lock at a flush was left behind: a lock file
    // of a game killed in the middle of a save, or a pipe, a socket, a link or an empty
    // directory someone left there. It is cleared instead of waited out: an empty lock
    // file gives its owner away only by its age, and the settings library would wait
    // until it is 30 s old. Only a directory with contents is left, and fails the save.
    // A file's next contents found beside it are cleared too, from the moment the store
    // is told so: a save that never replaced the file left them.
    void setSoleUser(bool sole);

  private:
    struct File;
    struct Prepared;
    // The application's file, its reader made when its place holds a plain file or
    // nothing yet.
    File& fileFor(const QString& application);
    // The file's next contents written whole beside it, its settings lock held; false
    // when they cannot be.
    bool prepare(File& file, Prepared& next);
    bool writeTemporary(File& file, Prepared& next);
    // Every prepared file replaced by its next contents; false, with the file whose
    // rename failed added to `failed`, when one cannot be, and those already replaced
    // then given back what they held.
    bool replace(std::vector<Prepared>& ready, QStringList& failed);
    static void clearLeftovers(const QString& path);
    RenameCall m_rename;
    std::map<QString, std::unique_ptr<File>> m_files;
    // Files that refused a write since the last flush.
    QStringList m_refused;
    QString m_failure;
    bool m_soleUser = false;
};

class MemorySettingsStore final : public SettingsStore {
  public:
    struct Write {
        QString application, section, key, value;
    };

    QString read(const QString& application, const QString& section, const QString& key) override;
    bool write(const QString& application, const QString& section, const QString& key,
               const QString& value) override;
    bool flush() override {
        ++m_flushes;
        return !m_failFlushes;
    }
    QString failure() const override {
        return m_failFlushes ? QStringLiteral("the store refused the save") : QString();
    }
    // Every later flush fails, as a full disk would.
    void failFlushes(bool fail) { m_failFlushes = fail; }
    // Every later write is refused and changes nothing, as a read-only disk would; the
    // flushes still succeed and the store says nothing of why.
    void failWrites(bool fail) { m_failWrites = fail; }

    // Seeds a value without logging it as a write of the game's.
    void set(const QString& application, const QString& section, const QString& key,
             const QString& value);
    bool contains(const QString& application, const QString& section, const QString& key) const;

    const QVector<Write>& writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }
    int flushes() const { return m_flushes; }

  private:
    static QString address(const QString& application, const QString& section, const QString& key);
    QMap<QString, QString> m_values;
    QVector<Write> m_writes;
    int m_flushes = 0;
    bool m_failFlushes = false;
    bool m_failWrites = false;
};
