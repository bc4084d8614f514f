#pragma once
// The question on closing a module window over piles never saved: "保存" writes every unsaved
// page and lets the window close once all were written, "不保存" lets it close, "取消" (or a save
// that failed) keeps it open with its piles.

#include <QObject>

class QWidget;

namespace sp::gui::frame {

class DocumentsLayer;
class WindowServices;

class CloseQuestion : public QObject {
public:
    CloseQuestion(DocumentsLayer& documents, const WindowServices& services, QWidget* window);

    // The next close goes without the question (a project replaces the window and keeps its
    // piles; the program's exit asked already).
    void skipNext() { m_skipNext = true; }
    // Whether the window may close now, asked first where there is something unsaved.
    bool allowsClose();

private:
    DocumentsLayer& m_documents;
    const WindowServices& m_services;
    QWidget* m_window;
    bool m_skipNext = false;
};

} // namespace sp::gui::frame
