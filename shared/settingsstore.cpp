#include "shared/settingsstore.h"

#include <QSettings>
#include <QStringList>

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
    if (!settings.isWritable())
        return false;
    settings.setValue(section + QLatin1Char('/') + key, value);
    return true;
}

bool IniSettingsStore::flush() {
    m_failure.clear();
    for (const auto& settings : std::as_const(m_files)) {
        settings->sync();
        // Only a failed write counts here: a file that could not be parsed when it was
        // read is replaced whole by this sync.
        if (settings->status() == QSettings::AccessError)
            m_failure += (m_failure.isEmpty() ? QString() : QStringLiteral("\r")) +
                         settings->fileName() + QStringLiteral(" could not be written.");
    }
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
