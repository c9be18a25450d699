// The record view: construction, the initial update, the two lists' set-up, and the panel's
// values and the actions of its date, arrangement, Node Tag and channel controls.

#include "CDataView.h"

#include "CMyListCtrl.h"
#include "CSpinButton.h"
#include "CTrendWave.h"
#include "FontFromDesc.h"
#include "IntegerText.h"
#include "ListHelpers.h"
#include "RecordForm.h"
#include "RecordListModel.h"
#include "RecordStatsSum.h"
#include "RecordTrend.h"
#include "RecordViewHost.h"
#include "SecondView.h"
#include "UserPrompts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <optional>

namespace {

const char kViewName[] = "Record";
const char kFormFace[] = "Microsoft Sans Serif";
// A point is 1/72 inch, so 9 * 96 / 72 gives the 12 pixels.
constexpr int kFormFontPixels = 12; // "Microsoft Sans Serif" 9 pt at 96 dpi
// The view font of both lists and the legend.
constexpr int kViewFontHeight = 14, kViewFontWidth = 6;
// Both edges together: it is added once to the font's height, not once per edge.
constexpr int kRowPadding = 4; // pixels above and below a row's text, as the parameter lists have
constexpr std::int64_t kSecondsPerDay = 86400;

} // namespace

// Order matters here: the dialog units are measured from the form font, and FormSize() converts
// with them, so the font is set first and the resize follows both. The lists' columns, the dates
// and the zoom entries wait for OnInitialUpdate().
CDataView::CDataView(RecordViewHost *host, QWidget *parent) : QWidget(parent), m_pHost(host)
{
    setFont(FontOfPixelSize(QString::fromLatin1(kFormFace), kFormFontPixels));
    m_units = DialogUnits::OfFont(font());
    m_viewFont = FontFromDesc(FontDesc{QString::fromLatin1(kFormFace), kViewFontHeight, kViewFontWidth, 400});
    m_paramTexts.Clear();
    CreateControls();
    resize(FormSize());
    m_pStatsTimer = new QTimer(this);
    // A zero interval fires again on each pass of the event loop, so slices of the sum alternate
    // with input instead of blocking it. The timer is not started here.
    m_pStatsTimer->setInterval(0);
    connect(m_pStatsTimer, &QTimer::timeout, this, &CDataView::OnStatisticsSlice);
}

// The host is not called here: at the program's end the frame may already be gone.
CDataView::~CDataView() = default;

bool CDataView::OnInitialUpdate()
{
    if (m_bInitialUpdateDone)
        return true;
    // Set before the work below, so a call that arrives while this one is still running returns at
    // once.
    m_bInitialUpdateDone = true;
    if (CDataView *existing = m_pHost->RecordView(); existing != nullptr && existing != this) {
        // This destroys the view's window, so no member is touched after it.
        RefuseSecondView(*this, kViewName);
        return false;
    }
    m_pHost->SetRecordView(this);
    setWindowTitle(QString::fromLatin1(kViewName));
    if (m_bOnceDone)
        return true;
    m_bOnceDone = true;

    SetUpRecordList();
    SetUpParamList();

    // Both dates come from one reading of the clock, so midnight cannot fall between them. On 10
    // March at 09:00 the range is 9 March to 10 March.
    const QDateTime now = QDateTime::currentDateTime();
    m_toDate = now.date();
    m_fromDate = now.addSecs(-kSecondsPerDay).date();

    m_pDateGroup->button(IdcAll)->setChecked(true);
    // The orientation and the two dates must be in the members before PutValues(), which copies
    // them into the controls.
    m_nOrientation = m_pHost->TrendPos() == int(PaneOrientation::Vertical) ? 1 : 0;
    ShowChannelBoxes();
    PutValues();

    SetUpRecordTrend(*m_pChart);

    for (const char *entry : kRecordXZoomEntries)
        m_pXZoom->addItem(QString::fromLatin1(entry));
    // The entries have to be in the box first: an index set on an empty combo box selects nothing.
    m_pXZoom->setCurrentIndex(kRecordXZoomRestore);
    for (const char *entry : kRecordYZoomEntries)
        m_pYZoom->addItem(QString::fromLatin1(entry));
    m_pYZoom->setCurrentIndex(kRecordYZoomRestore);

    // Both rules read current state: the first the date button checked above, the second the
    // record counts. With the counts at their initial 0, Browse, the zooms and Node Tag start
    // disabled.
    ApplyDateRadioRule();
    ApplyEnableRule();
    LayOutPanes();
    return true;
}

void CDataView::SetUpRecordList()
{
    QTableView &list = *m_pRecordList;
    list.setFont(m_viewFont);
    PrepareList(list);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setWordWrap(false);
    list.setTabKeyNavigation(false);
    list.setSortingEnabled(false);
    // The selection stays visible while the list has no focus.
    QPalette palette = list.palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    list.setPalette(palette);
    list.verticalHeader()->hide();
    // Fixed row heights keep a list of a full memory as cheap as a short one.
    list.verticalHeader()->setMinimumSectionSize(1);
    list.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A font 14 pixels high gives rows of 18.
    list.verticalHeader()->setDefaultSectionSize(QFontMetrics(m_viewFont).height() + kRowPadding);
    QHeaderView *header = list.horizontalHeader();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetRecordColumns();
}

// The model takes its titles first, because the header has sections to resize only once the model
// has columns. kRecordColumnWidths needs an entry for each title, as it is indexed by the title's
// position.
void CDataView::SetRecordColumns()
{
    QStringList titles;
    for (const char *title : RecordListTexts::kColumnTitles)
        titles << QString::fromLatin1(title);
    m_pRows->SetColumns(titles);
    for (int i = 0; i < int(titles.size()); ++i)
        m_pRecordList->horizontalHeader()->resizeSection(i, kRecordColumnWidths[i]);
}

void CDataView::SetUpParamList()
{
    CMyListCtrl &list = *m_pParamList;
    // Painting is held until the columns and the font are set, so the half-built list is not
    // drawn.
    list.setUpdatesEnabled(false);
    PrepareList(list);
    const QString titles[2] = {QString::fromLatin1(RecordListTexts::kParamColumnTitles[0]),
                               QString::fromLatin1(RecordListTexts::kParamColumnTitles[1])};
    SetListColumns(list, 2, kRecordParamColumnWidths, titles);
    list.setFont(m_viewFont);
    list.setUpdatesEnabled(true);
}

// Box k is visible while k is below the channel count: 3 channels show boxes 0 to 2, and a count
// of 0 hides them all.
void CDataView::ShowChannelBoxes()
{
    for (int k = 0; k < int(m_channelBoxes.size()); ++k) {
        QCheckBox *box = m_channelBoxes[std::size_t(k)];
        box->setVisible(k < m_nChannels);
        // With one channel each box, hidden ones included, is checked and disabled, so the user
        // cannot clear the only one visible.
        if (m_nChannels == 1) {
            box->setChecked(true);
            box->setEnabled(false);
        }
    }
}

// The default covers the All button and also a group with nothing checked, where checkedId() is
// -1.
BrowseOption CDataView::DateOption() const
{
    switch (m_pDateGroup->checkedId()) {
    case IdcForwardDays: return BrowseOption::Days;
    case IdcForwardMonths: return BrowseOption::Months;
    case IdcFrom: return BrowseOption::FromTo;
    default: return BrowseOption::All;
    }
}

void CDataView::ApplyDateRadioRule()
{
    const BrowseOption option = DateOption();
    m_pDays->setEnabled(option == BrowseOption::Days);
    m_pDaysSpin->setEnabled(option == BrowseOption::Days);
    m_pMonths->setEnabled(option == BrowseOption::Months);
    m_pMonthsSpin->setEnabled(option == BrowseOption::Months);
    m_pFromDate->setEnabled(option == BrowseOption::FromTo);
    m_pToDate->setEnabled(option == BrowseOption::FromTo);
}

// Browse depends on the readings loaded, the rest on those shown. If a date range leaves 0 of 500
// readings, the zooms and Node Tag go off but Browse stays on, so the range can be widened again.
void CDataView::ApplyEnableRule()
{
    m_pXZoom->setEnabled(m_nShownCount > 0);
    m_pYZoom->setEnabled(m_nShownCount > 0);
    m_pNodeTag->setEnabled(m_nShownCount > 0);
    m_pBrowse->setEnabled(m_nRecordCount > 0);
}

void CDataView::TakeValues(bool checkNumbers)
{
    // A number outside its range is used as typed (after its message); text that is not a
    // number keeps the value before.
    const auto take = [this, checkNumbers](QLineEdit *edit, int low, int high, int &value) {
        if (checkNumbers)
            if (std::optional<QString> message = IntegerFieldMessage(edit->text(), low, high))
                ShowWarning(*message, this);
        // The clamp comes before the narrowing to int: 3000000000 is stored as 2147483647 rather
        // than wrapping.
        if (std::optional<long long> typed = ScanInteger(edit->text()))
            value = int(std::clamp<long long>(*typed, INT_MIN, INT_MAX));
    };
    take(m_pDays, kMinBrowseDays, kMaxBrowseDays, m_nDays);
    take(m_pMonths, kMinBrowseMonths, kMaxBrowseMonths, m_nMonths);
    m_fromDate = m_pFromDate->date();
    m_toDate = m_pToDate->date();
    m_nOrientation = m_pArrangeGroup->checkedId() == IdcVertical ? 1 : 0;
    m_bListOn = m_pShowList->isChecked();
    m_bTrendOn = m_pShowTrend->isChecked();
    m_bNodeTag = m_pNodeTag->isChecked();
}

// Overwrites whatever stands in the controls, so a number typed but not yet read by TakeValues()
// is lost.
void CDataView::PutValues()
{
    m_pDays->setText(QString::number(m_nDays));
    m_pMonths->setText(QString::number(m_nMonths));
    m_pFromDate->setDate(m_fromDate);
    m_pToDate->setDate(m_toDate);
    m_pArrangeGroup->button(m_nOrientation == 1 ? IdcVertical : IdcHorizontal)->setChecked(true);
    m_pShowList->setChecked(m_bListOn);
    m_pShowTrend->setChecked(m_bTrendOn);
    m_pNodeTag->setChecked(m_bNodeTag);
}

// Steps from the text in the field, or from the last value taken when the text is not a number.
// The result is held within low and high: with limits 1 and 30, a typed 40 stepped by +1 becomes
// 30. Only the text changes; the member follows at the next TakeValues().
void CDataView::StepNumber(QLineEdit *edit, int delta, int low, int high)
{
    const std::optional<long long> typed = ScanInteger(edit->text());
    const long long value = typed ? *typed : (edit == m_pDays ? m_nDays : m_nMonths);
    edit->setText(QString::number(std::clamp<long long>(value + delta, low, high)));
}

void CDataView::OnArrangementClicked(bool storeOrientation)
{
    // The members must be current before the panes are laid out by them. Passing false keeps a
    // click here from raising messages about the number fields.
    TakeValues(false);
    LayOutPanes();
    if (storeOrientation)
        m_pHost->SetTrendPos(m_nOrientation);
}

void CDataView::OnNodeTagClicked()
{
    // Reads the whole panel, not just the Node Tag box, so numbers typed meanwhile are taken too,
    // without a range message.
    TakeValues(false);
    m_pChart->SetAutoRedraw(0);
    m_pChart->SetMarkerRadius(m_bNodeTag ? 3 : 0);
    m_pChart->SetAutoRedraw(1);
}

void CDataView::OnChannelBoxClicked()
{
    if (!m_pHost->RecordsLoaded())
        return;
    ShowSeries();
}

void CDataView::ShowSeries()
{
    m_pChart->SetAutoRedraw(0);
    m_pChart->SetSeriesVisible(0, 1);
    m_pChart->SetAutoRedraw(1);
}

// Looks the id up without adding an entry; an id that has no control gives null, which callers
// must allow for.
QWidget *CDataView::Control(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

// The form is measured in dialog units, so its pixel size follows the font and is meaningful only
// once the constructor has set m_units.
QSize CDataView::FormSize() const
{
    return m_units.EdgesToPixels(QRect(0, 0, kRecordFormWidthDu, kRecordFormHeightDu)).size();
}

QSize CDataView::sizeHint() const { return FormSize(); }
