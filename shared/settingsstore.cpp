#include "shared/settingsstore.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <utility>

namespace {
const QString organisation = QStringLiteral("Slots_Brackmoor");
}

IniSettingsStore::IniSettingsStore() = default;
IniSettingsStore::~IniSettingsStore() {
    flush();
}

QSettings& IniSettingsStore::settingsFor(const QString& application) {
    auto it = m_files.find(application);
    if (it == m_files.end())
        it = m_files.insert(application,
                            std::make_shared<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                        organisation, application));
    return **it;
}

QString IniSettingsStore::filePath(const QString& application) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, organisation, application)
        .fileName();
}

QString IniSettingsStore::folder() {
    // Asked of an application the game never stores, so that no slot file is read.
    return QFileInfo(filePath(QStringLiteral("running"))).absolutePath();
}

QString IniSettingsStore::read(const QString& application, const QString& section,
                               const QString& key) {
    const QVariant value = settingsFor(application).value(section + QLatin1Char('/') + key);
    // A hand-edited value with commas comes back as a list; keep its text so that it
    // fails to convert like any other garbage instead of turning into something else.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool IniSettingsStore::write(const QString& application, const QString& section, const QString& key,
                             const QString& value) {
    QSettings& settings = settingsFor(application);
    if (!settings.isWritable()) {
        // Nothing reaches the file, so its sync finds nothing to do and reports no
        // error: the refusal is kept for the flush to report.
        if (!m_refused.contains(settings.fileName()))
            m_refused.push_back(settings.fileName());
        return false;
    }
    settings.setValue(section + QLatin1Char('/') + key, value);
    return true;
}

bool IniSettingsStore::flush() {
    QStringList failed = std::exchange(m_refused, {});
    for (const auto& settings : std::as_const(m_files)) {
        if (m_soleUser)
            QFile::remove(settings->fileName() + QStringLiteral(".lock"));
        settings->sync();
        // Only a failed write counts here: a file that could not be parsed when it was
        // read is replaced whole by this sync.
        if (settings->status() == QSettings::AccessError && !failed.contains(settings->fileName()))
            failed.push_back(settings->fileName());
    }
    m_failure.clear();
    for (const QString& file : std::as_const(failed))
        m_failure += (m_failure.isEmpty() ? QString() : QStringLiteral("\r")) + file +
                     QStringLiteral(" could not be written.");
    return m_failure.isEmpty();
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
