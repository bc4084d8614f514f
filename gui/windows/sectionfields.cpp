/*
 * Provides the helpers the module windows use to place a labelled field row and to update a combo
 * box without firing its signals, and SectionFields, which owns the section-type, first-dimension
 * and second-dimension boxes of a pile group. A section-list position p stands for SectionType p +
 * 1, in both directions. show() redraws the labels, the enabled state and the second list only
 * when the type differs from the one shown or the lists are marked stale, and reports whether it
 * did, so a caller can refill lists that depend on the section.
 */
#include "gui/windows/sectionfields.h"

#include "engine/core/sectioncheck.h"
#include "engine/core/sectionfields.h"
#include "gui/frame/qttext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace sp::gui::windows {

using frame::q;
using frame::qItems;

namespace {

constexpr int kFieldWidth = 89;

} // namespace

QLabel* addFieldRow(QGridLayout* grid, int row, const char* labelName, const QString& text, QWidget* field) {
    auto* label = new QLabel(text, field->parentWidget());
    label->setObjectName(QString::fromLatin1(labelName));
    grid->addWidget(label, row, 0);
    // A wide list (the process, 193) starts further left, under the label column's room, so that
    // it does not widen the field column past the window's design width.
    constexpr int kWideField = 150;
    // A field at least 150 wide spans both columns, e.g. the 193-wide process list; an 89-wide
    // field stays in column 1.
    if (field->minimumWidth() >= kWideField)
        grid->addWidget(field, row, 0, 1, 2, Qt::AlignRight);
    else
        grid->addWidget(field, row, 1, Qt::AlignRight);
    return label;
}

QComboBox* fieldBox(QWidget* parent, const char* name, const std::vector<std::string>& items, bool editable,
                    int width) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    box->addItems(qItems(items));
    box->setFixedWidth(width);
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

void refill(QComboBox* box, const std::vector<std::string>& items, const std::string& text) {
    // Clearing and refilling would otherwise fire index and text signals into the window's
    // handlers; the given text is put back as the edit text afterwards.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(qItems(items));
    box->setEditText(q(text));
}

void showText(QComboBox* box, const std::string& text) {
    const QString shown = q(text);
    // An equal text is left alone so the box is not rewritten while the engineer is typing in it.
    if (box->currentText() == shown)
        return;
    const QSignalBlocker blocker(box);
    box->setEditText(shown);
}

void showIndex(QComboBox* box, int position) {
    // An equal position is left alone; otherwise signals are blocked so the change handler does
    // not run.
    if (box->currentIndex() == position)
        return;
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(position);
}

SectionFields::SectionFields(QWidget* group, QGridLayout* grid, int firstRow) {
    const core::SectionFields round = core::sectionFields(core::SectionType::Round);
    m_section = fieldBox(group, "cbb_jmlx", core::sectionItems(), false, kFieldWidth);
    m_first = fieldBox(group, core::kFieldFirst, core::diameterItems(), true, kFieldWidth);
    // The boxes start in the round setup: diameter 1000, and the second field at "0" and disabled
    // along with its label.
    m_first->setEditText(QStringLiteral("1000"));
    m_second = fieldBox(group, core::kFieldSecond, core::initialSecondItems(), true, kFieldWidth);
    m_second->setEditText(QStringLiteral("0"));
    m_second->setEnabled(false);
    addFieldRow(grid, firstRow, "lb_jmlx", QStringLiteral("桩身截面类型"), m_section);
    m_firstLabel = addFieldRow(grid, firstRow + 1, "lb_dd", q(round.firstLabel), m_first);
    m_secondLabel = addFieldRow(grid, firstRow + 2, "lb_tyzd", q(round.secondLabel), m_second);
    m_secondLabel->setEnabled(false);
}

void SectionFields::onSectionChosen(std::function<void(core::SectionType)> handler) {
    QObject::connect(m_section, &QComboBox::currentIndexChanged, m_section,
                     [handler](int position) { handler(static_cast<core::SectionType>(position + 1)); });
}

void SectionFields::onTextEdited(std::function<void(const std::string&, const QString&)> handler) {
    for (QComboBox* box : {m_first, m_second}) {
        const std::string name = box->objectName().toStdString();
        QObject::connect(box, &QComboBox::editTextChanged, box,
                         [handler, name](const QString& text) { handler(name, text); });
    }
}

bool SectionFields::show(core::SectionType type, const std::string& first, const std::string& second) {
    // A type change or stale lists forces the redraw; otherwise only the texts are updated.
    const bool kindShown = type != m_shownType || !m_listsShown;
    if (kindShown) {
        const core::SectionFields setup = core::sectionFields(type);
        {
            // Blocked so moving the list to the session's type does not send the choice back
            // through onSectionChosen.
            const QSignalBlocker blocker(m_section);
            m_section->setCurrentIndex(static_cast<int>(type) - 1);
        }
        m_firstLabel->setText(q(setup.firstLabel));
        m_secondLabel->setText(q(setup.secondLabel));
        m_second->setEnabled(setup.secondEnabled);
        m_secondLabel->setEnabled(setup.secondEnabled);
        refill(m_second, setup.secondItems, second);
        m_shownType = type;
        m_listsShown = true;
    }
    // The first box keeps its list and only its text follows the session; the second's text is
    // also set again after any refill.
    showText(m_first, first);
    showText(m_second, second);
    return kindShown;
}

} // namespace sp::gui::windows
