#include "AppSettings.h"

#include <QSettings>
#include <algorithm>

namespace {

int ReadInt(const QSettings &store, const char *key, int fallback)
{
    bool ok = false;
    const int value = store.value(QLatin1String(key), fallback).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

std::unique_ptr<QSettings> OpenSettingsStore(const QString &fileOverride)
{
    if (!fileOverride.isEmpty())
        return std::make_unique<QSettings>(fileOverride, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QLatin1String(SettingsKeys::kOrganization),
                                       QLatin1String(SettingsKeys::kApplication));
}

void AppSettings::Load(const QSettings &store)
{
    using namespace SettingsKeys;
    m_nCx = ReadInt(store, kCx, SettingsDefaults::kCx);
    m_nCy = ReadInt(store, kCy, SettingsDefaults::kCy);
    m_nReadParamInterval = ReadInt(store, kReadParamInterval, SettingsDefaults::kReadParamInterval);
    m_nEnAutoReadParam = ReadInt(store, kEnAutoReadParam, SettingsDefaults::kEnAutoReadParam);
    m_nTrendPos = ReadInt(store, kTrendPos, SettingsDefaults::kTrendPos);
    m_nMaxN = std::max(ReadInt(store, kMaxN, SettingsDefaults::kMaxN), SettingsDefaults::kMinMaxN);
    m_strDatRecFile = store.value(QLatin1String(kDatRecFile), QString()).toString();
}

std::vector<std::pair<const char *, QVariant>> AppSettings::ExitEntries(int devType) const
{
    using namespace SettingsKeys;
    return {
        {kCx, m_nCx},
        {kCy, m_nCy},
        {kDevType, devType},
        {kReadParamInterval, m_nReadParamInterval},
        {kEnAutoReadParam, m_nEnAutoReadParam},
        {kComm, SettingsDefaults::kComm},
        {kMaxN, m_nMaxN},
        {kDatRecFile, m_strDatRecFile},
        {kTrendPos, m_nTrendPos},
    };
}

void AppSettings::Save(QSettings &store, int devType) const
{
    for (const auto &[key, value] : ExitEntries(devType))
        store.setValue(QLatin1String(key), value);
    store.sync();
}
