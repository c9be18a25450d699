#pragma once
// The trend chart as a child widget: it renders into an off-screen image on
// every applied change and only copies that image when painted, follows the
// mouse with a cross-hair and read-out, scrolls with its own horizontal scroll
// bar and reports double-clicked records to its parent.

#include "TrendChart.h"

#include <QWidget>

class QScrollBar;

class CTrendWave : public QWidget, public TrendChart {
    Q_OBJECT

public:
    explicit CTrendWave(QWidget* parent = nullptr);
    ~CTrendWave() override;

    QScrollBar* HorizontalBar() const { return m_pScrollBar; }

Q_SIGNALS:
    // A double-click on the plot: series is always -1 (the plot is shared by all
    // series), record is the record under the pointer or -1. Sent once per
    // distinct pair.
    void recordDoubleClicked(int series, int record);
    // A drag with Shift held chose the records first .. end - 1 (sent when the button is let go;
    // end <= first: the choice was cleared by a plain click).
    void spanChosen(int first, int end);
    // The context menu was asked for at a global position.
    void contextMenuAsked(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QSize ClientSize() const override;
    bool HasFocus() const override;
    void Invalidate(const QRect& rect) override;
    void ScrollBarChanged() override;
    void NotifyDoubleClick(int series, int record) override;

private:
    void OnBarAction(int action);
    void TakeFocus();

    // The span being dragged out; the record where the drag began, -1 when none is.
    void DragSpanTo(int x);
    QScrollBar* m_pScrollBar = nullptr;
    int m_dragAnchor = -1;
};
