#pragma once
// What a module window and its layers take from the platform: message boxes, file dialogs, the
// title-block names of the handed-in book, the documents folder and the clock. The desktop's by
// default; a test sets its own.

#include "engine/core/moment.h"
#include "gui/frame/documentexport.h"

#include <QString>

#include <functional>
#include <memory>

namespace sp::gui::frame {

class BookNames;
class FileChooser;
class MessageSink;

class WindowServices {
public:
    WindowServices();
    ~WindowServices();

    MessageSink& messages() const { return *m_messages; }
    FileChooser& files() const { return *m_files; }
    // Where "保存" writes and the save dialogs open: the folder set, else the user's documents folder.
    QString documentsFolder() const;
    core::Moment now() const { return m_clock(); }
    // What an export from `parent` needs: these services and the documents it writes from.
    ExportContext exportContext(QWidget* parent, const report::ReportDocuments* documents) const;

    void setMessageSink(MessageSink* sink) { m_messages = sink; }
    void setFileChooser(FileChooser* chooser) { m_files = chooser; }
    void setBookNames(BookNames* names) { m_bookNames = names; }
    void setDocumentsFolder(const QString& folder) { m_documentsFolder = folder; }
    void setClock(std::function<core::Moment()> clock) { m_clock = std::move(clock); }

private:
    std::unique_ptr<MessageSink> m_defaultMessages;
    std::unique_ptr<FileChooser> m_defaultFiles;
    MessageSink* m_messages = nullptr;
    FileChooser* m_files = nullptr;
    BookNames* m_bookNames = nullptr; // nothing: the desktop's dialog
    QString m_documentsFolder;        // empty: the user's documents folder
    std::function<core::Moment()> m_clock;
};

} // namespace sp::gui::frame
