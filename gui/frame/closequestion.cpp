/*
 * Answers a window's close request from the documents layer's unsaved state, and puts the save,
 * discard or cancel question to the message sink only when unsaved piles exist.
 */
#include "gui/frame/closequestion.h"

#include "gui/frame/documentslayer.h"
#include "gui/frame/messagesink.h"
#include "gui/frame/windowservices.h"

#include <QWidget>

#include <utility>

namespace sp::gui::frame {

CloseQuestion::CloseQuestion(DocumentsLayer& documents, const WindowServices& services, QWidget* window)
    : QObject(window), m_documents(documents), m_services(services), m_window(window) {}

bool CloseQuestion::allowsClose() {
    // std::exchange reads and clears the flag in one step, so one skipNext() spares exactly one
    // close.
    if (std::exchange(m_skipNext, false) || !m_documents.holdsUnsavedPiles())
        return true;
    const SaveAnswer answer = m_services.messages().askToSave(m_window, QStringLiteral("未保存的计算结果"),
                                                              QStringLiteral("计算结果尚未保存，是否保存后关闭？"));
    if (answer == SaveAnswer::Save)
        return m_documents.saveUnsavedPages();
    // Cancel, or any answer other than Discard, keeps the window open.
    return answer == SaveAnswer::Discard;
}

} // namespace sp::gui::frame
