#pragma once
// A one-line plain-text label that gives way when its row is short of room: it asks for little
// width, draws what fits with "…" at the end, and shows the whole text as its tooltip while it
// is cut. text() stays the whole text.

#include <QLabel>
#include <QString>

class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr);

    // The text as it is drawn at the label's width.
    QString ShownText() const;
    bool IsElided() const { return ShownText() != text(); }

    // Wants the whole text's width, needs only a few characters'.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int TextWidth() const;
};
