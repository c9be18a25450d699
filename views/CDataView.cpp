#include "CDataView.h"

#include "CLegendFrame.h"
#include "CMyListCtrl.h"
#include "CSpinButton.h"
#include "CTrendWave.h"
#include "FontFromDesc.h"
#include "IntegerText.h"
#include "ListHelpers.h"
#include "RecordForm.h"
#include "RecordLegend.h"
#include "RecordListModel.h"
#include "RecordTrend.h"
#include "RecordViewHost.h"
#include "SecondView.h"
#include "UserPrompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <algorithm>
#include <climits>
#include <optional>

namespace {

const char kViewName[] = "Record";
const char kFormFace[] = "Microsoft Sans Serif";
constexpr int kFormFontPixels = 12; // "Microsoft Sans Serif" 9 pt at 96 dpi
// The view font of both lists and the legend.
constexpr int kViewFontHeight = 14, kViewFontWidth = 6;
constexpr int kRowPadding = 4; // pixels above and below a row's text, as the parameter lists have
constexpr std::int64_t kSecondsPerDay = 86400;
const char kDateFormat[] = "dd/MM/yyyy";

// Buttons of the date group by option.
constexpr int kDateRadioIds[] = {IdcAll, IdcForwardDays, IdcForwardMonths, IdcFrom};

} // namespace

CDataView::CDataView(RecordViewHost *host, QWidget *parent) : QWidget(parent), m_pHost(host)
{
    setFont(FontOfPixelSize(QString::fromLatin1(kFormFace), kFormFontPixels));
    m_units = DialogUnits::OfFont(font());
    m_viewFont = FontFromDesc(FontDesc{QString::fromLatin1(kFormFace), kViewFontHeight, kViewFontWidth, 400});
    m_paramTexts.Clear();
    CreateControls();
    resize(FormSize());
}

// The host is not called here: at the program's end the frame may already be gone.
CDataView::~CDataView() = default;

// Form ---------------------------------------------------------------------------------------

void CDataView::CreateControls()
{
    m_pDateGroup = new QButtonGroup(this);
    m_pArrangeGroup = new QButtonGroup(this);
    for (int i = 0; i < int(kRecordFormControls.size()); ++i) {
        const RecordFormControl &c = kRecordFormControls[std::size_t(i)];
        QWidget *w = CreateControl(i);
        QRect place = m_units.EdgesToPixels(c.du);
        if (c.kind == RecordFormControl::DropList) // the template's height is the open list's
            place.setHeight(std::min(place.height(), w->sizeHint().height()));
        w->setGeometry(place);
        if (c.id != IdcNone)
            m_controls[c.id] = w;
    }
    CreateChannelBoxes();
}

QWidget *CDataView::CreateControl(int index)
{
    const RecordFormControl &c = kRecordFormControls[std::size_t(index)];
    const QString text = QString::fromLatin1(c.text);
    switch (c.kind) {
    case RecordFormControl::GroupBox: {
        auto *box = new QGroupBox(text, this);
        box->lower();
        return box;
    }
    case RecordFormControl::Radio: {
        auto *radio = new QRadioButton(text, this);
        const bool arrangement = c.id == IdcHorizontal || c.id == IdcVertical;
        (arrangement ? m_pArrangeGroup : m_pDateGroup)->addButton(radio, c.id);
        if (arrangement)
            connect(radio, &QRadioButton::clicked, this, [this] { OnArrangementClicked(true); });
        else
            connect(radio, &QRadioButton::clicked, this, &CDataView::ApplyDateRadioRule);
        return radio;
    }
    case RecordFormControl::Edit: {
        auto *edit = new QLineEdit(this);
        (c.id == IdcDays ? m_pDays : m_pMonths) = edit;
        return edit;
    }
    case RecordFormControl::Spin: {
        auto *spin = new CSpinButton(this);
        if (c.id == IdcDaysSpin) {
            m_pDaysSpin = spin;
            spin->SetBuddy(m_pDays);
            connect(spin, &CSpinButton::stepped, this,
                    [this](int delta) { StepNumber(m_pDays, delta, kMinBrowseDays, kMaxBrowseDays); });
        } else {
            m_pMonthsSpin = spin;
            spin->SetBuddy(m_pMonths);
            connect(spin, &CSpinButton::stepped, this,
                    [this](int delta) { StepNumber(m_pMonths, delta, kMinBrowseMonths, kMaxBrowseMonths); });
        }
        return spin;
    }
    case RecordFormControl::Label: {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    }
    case RecordFormControl::DatePicker: {
        auto *picker = new QDateEdit(this);
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QString::fromLatin1(kDateFormat));
        (c.id == IdcFromDate ? m_pFromDate : m_pToDate) = picker;
        return picker;
    }
    case RecordFormControl::Button:
        m_pBrowse = new QPushButton(text, this);
        connect(m_pBrowse, &QPushButton::clicked, this, &CDataView::OnBrowse);
        return m_pBrowse;
    case RecordFormControl::CheckBox: {
        auto *box = new QCheckBox(text, this);
        if (c.id == IdcNodeTag) {
            m_pNodeTag = box;
            connect(box, &QCheckBox::clicked, this, &CDataView::OnNodeTagClicked);
        } else {
            (c.id == IdcShowList ? m_pShowList : m_pShowTrend) = box;
            connect(box, &QCheckBox::clicked, this, [this] { OnArrangementClicked(false); });
        }
        return box;
    }
    case RecordFormControl::EtchedLine: {
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    case RecordFormControl::DropList: {
        auto *list = new QComboBox(this);
        if (c.id == IdcXZoom) {
            m_pXZoom = list;
            connect(list, &QComboBox::activated, this, &CDataView::OnXZoom);
        } else {
            m_pYZoom = list;
            connect(list, &QComboBox::activated, this, &CDataView::OnYZoom);
        }
        return list;
    }
    case RecordFormControl::Frame: {
        // Black frames: the legend's holds the legend rows; the panes' only marks where the
        // panes begin.
        if (c.id == IdcLegendFrame)
            return m_pLegendFrame = new CLegendFrame(this);
        m_pPaneFrame = new QFrame(this);
        m_pPaneFrame->hide();
        return m_pPaneFrame;
    }
    case RecordFormControl::List:
        if (c.id == IdcRecordList) {
            m_pRecordList = new QTableView(this);
            m_pRows = new RecordListModel(m_pRecordList);
            m_pRecordList->setModel(m_pRows);
            connect(m_pRecordList, &QTableView::doubleClicked, this,
                    [this](const QModelIndex &cell) { OnRecordListDoubleClick(cell.row()); });
            return m_pRecordList;
        }
        m_pParamList = new CMyListCtrl(this);
        return m_pParamList;
    case RecordFormControl::Chart:
        m_pChart = new CTrendWave(this);
        connect(m_pChart, &CTrendWave::recordDoubleClicked, this, &CDataView::OnChartDoubleClick);
        return m_pChart;
    }
    return nullptr;
}

void CDataView::CreateChannelBoxes()
{
    m_channelBoxes.assign(kChannelBoxOrder.size(), nullptr);
    for (std::size_t k = 0; k < kChannelBoxOrder.size(); ++k) {
        const int id = kChannelBoxOrder[k];
        auto *box = new QCheckBox(this);
        box->setGeometry(m_units.EdgesToPixels(QRect(kChannelBoxX, kChannelBoxY + kChannelBoxPitch * int(k),
                                                     kChannelBoxWidth, kChannelBoxHeight)));
        // The last box has no action of its own.
        if (id != IdcChannelFirst + 6)
            connect(box, &QCheckBox::clicked, this, &CDataView::OnChannelBoxClicked);
        m_channelBoxes[std::size_t(id - IdcChannelFirst)] = box;
        m_controls[id] = box;
    }
}

bool CDataView::OnInitialUpdate()
{
    if (m_bInitialUpdateDone)
        return true;
    m_bInitialUpdateDone = true;
    if (CDataView *existing = m_pHost->RecordView(); existing != nullptr && existing != this) {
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

    const QDateTime now = QDateTime::currentDateTime();
    m_toDate = now.date();
    m_fromDate = now.addSecs(-kSecondsPerDay).date();

    m_pDateGroup->button(IdcAll)->setChecked(true);
    m_nOrientation = m_pHost->TrendPos() == int(PaneOrientation::Vertical) ? 1 : 0;
    ShowChannelBoxes();
    PutValues();

    SetUpRecordTrend(*m_pChart);

    for (const char *entry : kRecordXZoomEntries)
        m_pXZoom->addItem(QString::fromLatin1(entry));
    m_pXZoom->setCurrentIndex(kRecordXZoomRestore);
    for (const char *entry : kRecordYZoomEntries)
        m_pYZoom->addItem(QString::fromLatin1(entry));
    m_pYZoom->setCurrentIndex(kRecordYZoomRestore);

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
    list.verticalHeader()->setDefaultSectionSize(QFontMetrics(m_viewFont).height() + kRowPadding);
    QHeaderView *header = list.horizontalHeader();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetRecordColumns();
}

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
    list.setUpdatesEnabled(false);
    PrepareList(list);
    const QString titles[2] = {QString::fromLatin1(RecordListTexts::kParamColumnTitles[0]),
                               QString::fromLatin1(RecordListTexts::kParamColumnTitles[1])};
    SetListColumns(list, 2, kRecordParamColumnWidths, titles);
    list.setFont(m_viewFont);
    list.setUpdatesEnabled(true);
}

void CDataView::ShowChannelBoxes()
{
    for (int k = 0; k < int(m_channelBoxes.size()); ++k) {
        QCheckBox *box = m_channelBoxes[std::size_t(k)];
        box->setVisible(k < m_nChannels);
        if (m_nChannels == 1) {
            box->setChecked(true);
            box->setEnabled(false);
        }
    }
}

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

void CDataView::StepNumber(QLineEdit *edit, int delta, int low, int high)
{
    const std::optional<long long> typed = ScanInteger(edit->text());
    const long long value = typed ? *typed : (edit == m_pDays ? m_nDays : m_nMonths);
    edit->setText(QString::number(std::clamp<long long>(value + delta, low, high)));
}

void CDataView::OnArrangementClicked(bool storeOrientation)
{
    TakeValues(false);
    LayOutPanes();
    if (storeOrientation)
        m_pHost->SetTrendPos(m_nOrientation);
}

void CDataView::OnNodeTagClicked()
{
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

QWidget *CDataView::Control(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QSize CDataView::FormSize() const
{
    return m_units.EdgesToPixels(QRect(0, 0, kRecordFormWidthDu, kRecordFormHeightDu)).size();
}

QSize CDataView::sizeHint() const { return FormSize(); }

// Panes and legend ---------------------------------------------------------------------------

void CDataView::LayOutPanes()
{
    if (m_pChart == nullptr || m_pRecordList == nullptr)
        return;
    const std::optional<RecordPaneLayout> layout =
        LayOutRecordPanes(PaneEdges::Of(rect()), PaneEdges::Of(m_pPaneFrame->geometry()), m_bListOn, m_bTrendOn,
                          m_nOrientation == 1 ? PaneOrientation::Vertical : PaneOrientation::Horizontal);
    if (layout) {
        m_pRecordList->setGeometry(layout->recordList);
        m_pParamList->setGeometry(layout->paramList);
        m_pChart->setGeometry(layout->chart);
        m_pRecordList->setVisible(layout->listsShown);
        m_pParamList->setVisible(layout->listsShown);
        m_pChart->setVisible(layout->chartShown);
    }
    m_pChart->SetAutoRedraw(0);
    if (m_pHost->RecordsLoaded())
        ApplyYTicks();
    m_pChart->SetAutoRedraw(1);
    FitLegendFrame();
}

void CDataView::ApplyYTicks()
{
    // The tick count follows the plot's height at the chart's new size, which its own resize
    // notice may not have measured yet.
    m_pChart->Layout();
    ApplyRecordYTicks(*m_pChart, m_fYMin, m_fYMax);
}

int CDataView::LegendPitchNow() const
{
    return LegendPitch(PaneEdges::Of(m_channelBoxes[0]->geometry()), PaneEdges::Of(m_channelBoxes[2]->geometry()));
}

void CDataView::FitLegendFrame()
{
    const int pitch = LegendPitchNow();
    QRect frame = m_pLegendFrame->FrameRect();
    frame.setHeight(LegendFrameHeight(pitch));
    // The legend covers the frame's client area grown by a pixel on every side: all of it.
    RecordLegendGeometry legend;
    legend.area = frame;
    legend.firstRowTop = m_channelBoxes[0]->geometry().top();
    legend.pitch = pitch;
    legend.boxWidth = m_channelBoxes[0]->width();
    m_pLegendFrame->SetLegend(frame, legend, m_viewFont);
}

void CDataView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayOutPanes();
}

void CDataView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_bInitialUpdateDone)
        OnInitialUpdate();
}
