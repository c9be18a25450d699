// ORVELIN_EXIT_AFTER_PAINT: the program ends by its ordinary event-loop return once its window
// has been painted, and only when the variable asks for it.

#include "AppFixture.h"
#include "FirstPaintQuit.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

using FirstPaintQuitTest = AppFixture;

// Counts the paints of a window's widgets. Installed after FirstPaintQuit, it sees each paint
// before that filter does (the last filter installed runs first).
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window)
            ++paints;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

class ScopedVariable
{
public:
    ScopedVariable(const char *name, const char *value) : m_name(name), m_saved(qgetenv(name)), m_was(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_was)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    QByteArray m_saved;
    bool m_was;
};

TEST_F(FirstPaintQuitTest, OnlyASetVariableOtherThanZeroAsksForIt)
{
    ASSERT_TRUE(Start());
    struct Case {
        const char *value; // nullptr: unset
        bool watched;
    };
    for (const Case c : {Case{nullptr, false}, Case{"", false}, Case{"0", false}, Case{"1", true}, Case{"yes", true}}) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        const ScopedVariable variable(kExitAfterPaintVariable, c.value);
        FirstPaintQuit::InstallIfAsked(m_frame);
        const auto made = m_frame->findChildren<FirstPaintQuit *>(Qt::FindDirectChildrenOnly);
        EXPECT_EQ(made.size(), c.watched ? 1 : 0);
        qDeleteAll(made);
    }
}

TEST_F(FirstPaintQuitTest, EventLoopReturnsAfterTheWindowIsPainted)
{
    ASSERT_TRUE(Start());
    new FirstPaintQuit(m_frame);
    PaintCounter counter(m_frame);
    m_frame->update();
    // Only a guard against a hang, never reached when the rule holds: exit code 2 fails the test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
    guard.start(120000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_GE(counter.paints, 1);
    EXPECT_TRUE(Texts().isEmpty()); // no "Are you sure to exit?": nobody would answer it
    EXPECT_TRUE(m_frame->isVisible());
}

} // namespace
