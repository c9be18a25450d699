#include "AppSettings.h"

#include "LiveTrendRows.h"
#include "MeterForm.h"

#include <QDir>
#include <QSettings>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The stored whole number, or the fallback when there is none that fits an int. Read wide
// first: QVariant's own string-to-int conversion cuts a larger number down to its low 32 bits
// and calls that a success (99999999999 would become 1215752191).
int ReadInt(const QSettings &store, const char *key, int fallback)
{
    bool ok = false;
    const qlonglong value = store.value(QLatin1String(key), fallback).toLongLong(&ok);
    // A missing key arrives here as the fallback itself and passes; text such as "abc" clears ok.
    // The limits are compared in 64 bits, before the cast below can narrow the value.
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(value);
}

// The stored value when it lies in low..high, else the fallback.
int ReadIntIn(const QSettings &store, const char *key, int fallback, int low, int high)
{
    const int value = ReadInt(store, key, fallback);
    // Out of range means the default, not the nearest limit: a stored Cx of 40000 gives 1000, not
    // 32767.
    return value >= low && value <= high ? value : fallback;
}

} // namespace

std::unique_ptr<QSettings> OpenSettingsStore(const QString &fileOverride)
{
    if (!fileOverride.isEmpty())
        return std::make_unique<QSettings>(fileOverride, QSettings::IniFormat);
    // The company's path in the platform's own separators: the registry takes a '/' as a
    // character of one key's name ("Quorvex/KV300_ENU"), where the key is "Quorvex", then
    // "KV300_ENU" below it; Linux's file store makes the same '/' a folder.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QDir::toNativeSeparators(QLatin1String(SettingsKeys::kOrganization)),
                                       QLatin1String(SettingsKeys::kApplication));
}

void AppSettings::Load(const QSettings &store)
{
    using namespace SettingsKeys;
    using SettingsDefaults::kMaxWindowSide;
    m_nCx = ReadIntIn(store, kCx, SettingsDefaults::kCx, 1, kMaxWindowSide);
    m_nCy = ReadIntIn(store, kCy, SettingsDefaults::kCy, 1, kMaxWindowSide);
    m_nReadParamInterval = ReadIntIn(store, kReadParamInterval, SettingsDefaults::kReadParamInterval,
                                     kMinRefreshInterval, kMaxRefreshInterval);
    m_nEnAutoReadParam = ReadInt(store, kEnAutoReadParam, SettingsDefaults::kEnAutoReadParam);
    m_nTrendPos = ReadInt(store, kTrendPos, SettingsDefaults::kTrendPos); // the record view reads any value
    m_nMaxN = std::max(ReadInt(store, kMaxN, SettingsDefaults::kMaxN), SettingsDefaults::kMinMaxN);
    m_strDatRecFile = store.value(QLatin1String(kDatRecFile), QString()).toString();
    m_nEventPolls = ReadIntIn(store, kEventPolls, SettingsDefaults::kEventPolls, kMinEventPolls, kMaxEventPolls);
    m_periods = ParsePeriods(store.value(QLatin1String(kPeriods)).toString()).value_or(AssessmentPeriods{});
    std::vector<SettingPair> assessment;
    for (const char *key : {kAssessmentLimits, kAssessmentCorrections, kAssessmentOccupational}) {
        const QVariant value = store.value(QLatin1String(key));
        // The key's name within the section is the one a survey's settings table uses. An ini
        // file edited by hand may leave the commas unquoted: Qt reads a list then.
        const QString name = QString::fromLatin1(std::strchr(key, '/') + 1);
        if (value.typeId() == QMetaType::QString)
            assessment.emplace_back(name, value.toString());
        else if (value.typeId() == QMetaType::QStringList)
            assessment.emplace_back(name, value.toStringList().join(QLatin1Char(',')));
    }
    m_assessment = AssessmentSettingsOf(assessment, nullptr);

    // A corner as far off as a window side may reach either way; both or none.
    m_bHasWindowPos = store.contains(QLatin1String(kWindowX)) && store.contains(QLatin1String(kWindowY));
    constexpr int kNoPlace = std::numeric_limits<int>::min();
    m_nWindowX = ReadIntIn(store, kWindowX, kNoPlace, -kMaxWindowSide, kMaxWindowSide);
    m_nWindowY = ReadIntIn(store, kWindowY, kNoPlace, -kMaxWindowSide, kMaxWindowSide);
    if (m_nWindowX == kNoPlace || m_nWindowY == kNoPlace) {
        m_bHasWindowPos = false;
        m_nWindowX = m_nWindowY = 0;
    }
    m_nMaximized = ReadIntIn(store, kMaximized, 0, 0, 1);
    const QVariant docks = store.value(QLatin1String(kDocks));
    m_dockState = docks.typeId() == QMetaType::QByteArray ? docks.toByteArray() : QByteArray();
    if (m_dockState.size() > SettingsDefaults::kMaxDockStateBytes)
        m_dockState.clear();
}

std::vector<std::pair<const char *, QVariant>> AppSettings::ExitEntries(int devType) const
{
    using namespace SettingsKeys;
    std::vector<std::pair<const char *, QVariant>> entries{
        {kCx, m_nCx},
        {kCy, m_nCy},
        {kDevType, devType},
        {kReadParamInterval, m_nReadParamInterval},
        {kEnAutoReadParam, m_nEnAutoReadParam},
        {kComm, SettingsDefaults::kComm},
        {kMaxN, m_nMaxN},
        {kDatRecFile, m_strDatRecFile},
        {kTrendPos, m_nTrendPos},
        {kEventPolls, m_nEventPolls},
        {kPeriods, PeriodsSetting(m_periods)},
    };
    const AssessmentSettings &a = m_assessment;
    if (a.limits || a.corrections || a.occupational) {
        // All three, so that limits a user cleared are stored as none and do not come back.
        entries.emplace_back(kAssessmentLimits, a.limits ? PeriodLimitsSetting(*a.limits) : QString());
        entries.emplace_back(kAssessmentCorrections, RatingCorrectionsSetting(a.corrections.value_or(RatingCorrections{})));
        entries.emplace_back(kAssessmentOccupational, OccupationalRulesSetting(a.occupational.value_or(OccupationalRuleSet{})));
    }
    if (m_bHasWindowPos) {
        entries.emplace_back(kWindowX, m_nWindowX);
        entries.emplace_back(kWindowY, m_nWindowY);
    }
    entries.emplace_back(kMaximized, m_nMaximized);
    entries.emplace_back(kDocks, m_dockState);
    return entries;
}

void AppSettings::Save(QSettings &store, int devType) const
{
    for (const auto &[key, value] : ExitEntries(devType))
        store.setValue(QLatin1String(key), value);
    // Writes pending changes out now instead of leaving them to the event loop or the store's
    // destructor.
    store.sync();
}
