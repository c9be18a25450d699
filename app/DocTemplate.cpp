/*
 * Makes a view through the stored factory, wraps it in a child frame and hands that to the main
 * frame.
 */
#include "DocTemplate.h"

#include "CChildFrame.h"
#include "CMainFrame.h"


DocTemplate::DocTemplate(int resourceId, ViewFactory factory)
    : m_nResourceId(resourceId), m_factory(std::move(factory))
{
}

CChildFrame *DocTemplate::OpenDocumentFile(CMainFrame &frame) const
{
    if (!m_factory)
        return nullptr;
    QWidget *view = m_factory(frame);
    if (view == nullptr)
        return nullptr;
    // Made only once a view exists, so a failed factory leaves no empty frame.
    auto *child = new CChildFrame;
    child->setWidget(view);
    frame.AddDocumentWindow(child); // the view's first show runs its initial update
    return child;
}
