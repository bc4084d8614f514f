/*
 * Builds the about window as a top-level window (the Qt::Window flag, even with a parent). It
 * stacks three labels, with the program's name four points larger and bold.
 */
#include "gui/frame/aboutwindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace sp::gui::frame {

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("关于"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("SocketPile 嵌岩桩承载力计算"), this);
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    name->setFont(big);
    layout->addWidget(name);
    // SOCKETPILE_VERSION is pasted into QStringLiteral, so it must expand to a string literal.
    layout->addWidget(new QLabel(QStringLiteral("版本 %1").arg(QStringLiteral(SOCKETPILE_VERSION)), this));
    layout->addWidget(new QLabel(
        QStringLiteral("依据《贵州省建筑桩基设计与施工技术规程》\n(DBJ 52/T088-2018) 计算嵌岩桩竖向承载力"), this));
    // Fixing the size to the hint keeps the window exactly as large as its labels and not
    // resizable.
    setFixedSize(sizeHint());
}

} // namespace sp::gui::frame
