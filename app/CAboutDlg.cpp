/*
 * Builds the About box wholly in its constructor: icon and text side by side, the OK button below
 * them. The child widgets belong to the dialog and go with it, which lets CLumoApp::OnAppAbout run
 * it from the stack.
 */
#include "CAboutDlg.h"

#include "AppTexts.h"
#include "CaptionRoom.h"
#include "FixedDialog.h"
#include "ResourceIds.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent, kFixedDialogFlags)
{
    setWindowTitle(QLatin1String(AppTexts::kAboutCaption));
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("AppIcon"));
    icon->setPixmap(QPixmap(AppIconPath(32)));
    auto *text = new QLabel(QString::fromUtf8(AppTexts::kAboutText), this);
    text->setObjectName(QStringLiteral("AboutText"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(text, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(buttons, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    KeepCaptionRoom(*this, *layout); // "About" whole beside the title bar's buttons
    // Holds the dialog at the layout's size hint, so the user can not resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
