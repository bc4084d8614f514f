/*
 * Holds the services a window uses, defaulting to the desktop's message dialogs, file dialogs and
 * local clock. The setters point at other objects while the owned defaults stay alive.
 * exportContext copies the current choices into one value for each export.
 */
#include "gui/frame/windowservices.h"

#include "gui/frame/documentsfolder.h"
#include "gui/frame/filechooser.h"
#include "gui/frame/messagesink.h"

namespace sp::gui::frame {

WindowServices::WindowServices()
    : m_defaultMessages(std::make_unique<DialogMessageSink>()), m_defaultFiles(std::make_unique<DialogFileChooser>()),
      m_messages(m_defaultMessages.get()), m_files(m_defaultFiles.get()), m_clock(core::nowLocal) {}

WindowServices::~WindowServices() = default;

QString WindowServices::documentsFolder() const { return frame::documentsFolder(m_documentsFolder); }

ExportContext WindowServices::exportContext(QWidget* parent, const report::ReportDocuments* documents) const {
    ExportContext context;
    context.parent = parent;
    context.documents = documents;
    context.messages = m_messages;
    context.files = m_files;
    context.names = m_bookNames;
    context.documentsFolder = documentsFolder();
    // The clock is read once here, so a whole export carries a single moment.
    context.now = m_clock();
    return context;
}

} // namespace sp::gui::frame
