/*
 * Gives one way to read a recording or a session: Open loads a recording whole, to be stepped
 * through in memory, while a session stays open in m_session and its records are read as they are
 * asked for. A null m_session marks the recording case. Open comes first, then Start before Next.
 * A session's totals come from ReadSummary or from a pass read to its end, and stay in m_summary
 * until the next Open.
 */
#include "RecordsStream.h"

#include "CTestCtrl.h"
#include "MonitorSchema.h"
#include "RecordsFile.h"

#include <algorithm>
#include <cstring>

bool RecordsStream::Open(const QString &path)
{
    m_session.reset();
    m_summary.reset();
    m_reason.clear();
    m_warning.clear();
    if (RecordsFileKindOf(path) != RecordsFileKind::Session)
        return LoadRecordsFile(path, m_set, &m_reason, &m_warning);
    // Moved into m_session only once the header is filled, so a failed open leaves m_session null.
    auto session = std::make_unique<MonitorFile>();
    if (!session->Open(path)) {
        m_reason = session->ErrorText();
        return false;
    }
    // The header ReadRecords gives a session's record set, without its records.
    const MonitorInfo &info = session->Info();
    m_set = RecordSet();
    m_set.deviceType = kNoiseLoggerType;
    m_set.pollInterval = info.pollInterval;
    SetBufferDownloadTime(m_set.header, std::uint32_t(info.startMs / 1000));
    std::memcpy(m_set.header.data() + RecordLayout::kParamOffset, &info.params, sizeof info.params);
    // Lowest byte first, the order in which RecordsFileKindOf puts the signature together.
    for (int i = 0; i < 4; ++i)
        m_set.header[std::size_t(i)] = std::uint8_t(RecordLayout::kSignature >> (8 * i));
    m_session = std::move(session);
    return true;
}

RecordSet RecordsStream::HeaderSet() const
{
    RecordSet set;
    set.header = m_set.header;
    set.deviceType = m_set.deviceType;
    set.pollInterval = m_set.pollInterval;
    return set;
}

bool RecordsStream::Fail()
{
    m_reason = m_session->ErrorText();
    return false;
}

bool RecordsStream::Summary()
{
    if (m_summary)
        return true;
    MonitorSummary summary;
    if (!m_session->ReadSummary(summary))
        return Fail();
    m_summary = summary;
    return true;
}

void RecordsStream::Tally(const MonitorRecord &record)
{
    if (record.gap) {
        ++m_tally.gaps;
        return;
    }
    // Gaps have returned by now, so the first reading sets firstLimits even when gaps came before
    // it.
    if (m_tally.readings++ == 0)
        m_tally.firstLimits = record.limits;
    m_tally.limitsChange = m_tally.limitsChange || !(record.limits == m_tally.firstLimits);
    m_tally.lastLimits = record.limits;
}

bool RecordsStream::ParamRows(std::vector<ParamListRow> &rows)
{
    if (!m_session) {
        rows = RecordParamRows(m_set);
        return true;
    }
    if (!Summary())
        return false;
    SessionListFacts facts;
    facts.params = m_set.Params();
    facts.startTime = m_set.DownloadTime();
    facts.pollInterval = m_set.pollInterval;
    facts.firstLimits = m_summary->firstLimits;
    facts.lastLimits = m_summary->lastLimits;
    facts.limitsChange = m_summary->limitsChange;
    facts.readings = m_summary->readings;
    facts.gaps = m_summary->gaps;
    rows = SessionParamRows(facts);
    return true;
}

bool RecordsStream::Counts(std::int64_t &readings, std::int64_t &gaps)
{
    if (!m_session) {
        readings = m_set.RecordCount();
        gaps = 0;
        return true;
    }
    if (!Summary())
        return false;
    readings = m_summary->readings;
    gaps = m_summary->gaps;
    return true;
}

std::optional<RecordsStream::Plan> RecordsStream::PlanHint()
{
    if (!m_session)
        return Plan{std::int64_t(m_set.RecordCount()), std::int64_t(m_set.RecordCount()), {}};
    const std::optional<MonitorFile::ReadingIds> ids = m_session->CountReadingIds();
    std::vector<MonitorEvent> events;
    // A failed read gives no plan and leaves m_reason as it was, unlike the methods that go
    // through Fail.
    if (!ids || !m_session->ReadEvents(events))
        return std::nullopt;
    // A gap comes after the readings up to its id, in the order NextRecord gives them.
    std::vector<std::int64_t> after;
    for (const MonitorEvent &e : events)
        if (e.kind == QLatin1String(MonitorSchema::Event::kGap))
            after.push_back(e.fromReading);
    std::stable_sort(after.begin(), after.end());
    Plan plan;
    plan.records = ids->count + std::int64_t(after.size());
    plan.readings = ids->count;
    if (after.empty())
        return plan;
    // Ids 1, 2 and 4 span 4 but count 3, so places worked out from ids would be off; the totals
    // still hold.
    if (ids->count > 0 && ids->last - ids->first + 1 != ids->count)
        return plan; // ids with holes: where the gaps fall is told only by reading
    for (std::size_t k = 0; k < after.size(); ++k) {
        // The zero-based place in the stream: with readings 1 to 10 and two gaps after reading 3,
        // before is 3 for both, and k puts them at 3 and 4. The clamp keeps a gap whose id lies
        // outside the readings at the start or the end.
        const std::int64_t before = ids->count == 0 ? 0 : std::clamp<std::int64_t>(after[k] - ids->first + 1, 0, ids->count);
        plan.gaps.push_back(before + std::int64_t(k));
    }
    return plan;
}

// Resets the tally or m_next, so that a second pass does not count on from the first.
bool RecordsStream::Start()
{
    if (m_session) {
        // As ReadSummary counts them: the programmed limits until a reading says otherwise.
        m_tally = MonitorSummary{};
        m_tally.firstLimits = m_tally.lastLimits = {m_set.Params().alarmLow, m_set.Params().alarmHigh};
        return m_session->StartRecords() || Fail();
    }
    m_times = m_set.RecordTimes();
    m_limits = LimitsAt(m_set.LimitSteps(), 0);
    m_next = 0;
    return true;
}

MonitorRecordStep RecordsStream::Next(MonitorRecord &record)
{
    if (m_session) {
        // The tally becomes the summary only at the end: a pass broken off or failed leaves
        // m_summary as it was, and Summary then reads the totals from the file if it has none.
        const MonitorRecordStep step = m_session->NextRecord(record);
        if (step == MonitorRecordStep::Failed)
            Fail();
        else if (step == MonitorRecordStep::Record)
            Tally(record);
        else if (!m_summary)
            m_summary = m_tally; // every row read and checked: the summary would read them again
        return step;
    }
    if (m_next >= m_times.size())
        return MonitorRecordStep::End;
    record = {m_times[m_next], m_set.readings[m_next].Level(), false, m_limits};
    ++m_next;
    return MonitorRecordStep::Record;
}
