/*
 * Asks for, reads and stores the title-block names, all driven by one table, kFields. Each row
 * pairs a settings key and a label with a TitleBlock member. The dialog, rememberedNames and
 * rememberNames loop over that table in the same order. Adding a row therefore adds a field, an
 * object name "edt_<key>" and a settings key "book/<key>" together.
 */
#include "gui/frame/booknames.h"

#include "gui/frame/qttext.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace sp::gui::frame {

namespace {

struct NameField {
    const char* key;        // the settings key and the field's object name after "edt_"
    const char* label;
    // A pointer to member, so the loops read and write the field through names.*field.name.
    std::string sp::handin::TitleBlock::*name;
};

const NameField kFields[] = {
    {"project", "工程名称：", &sp::handin::TitleBlock::project},
    {"part", "子项/部位：", &sp::handin::TitleBlock::part},
    {"calculatedBy", "计算：", &sp::handin::TitleBlock::calculatedBy},
    {"checkedBy", "校对：", &sp::handin::TitleBlock::checkedBy},
    {"approvedBy", "审核：", &sp::handin::TitleBlock::approvedBy},
};

// Each call opens the same store, with both organisation and application set to "SocketPile".
QSettings settings() { return QSettings(QStringLiteral("SocketPile"), QStringLiteral("SocketPile")); }

} // namespace

std::optional<sp::handin::TitleBlock> DialogBookNames::askNames(QWidget* parent, const sp::handin::TitleBlock& remembered) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlg_BookNames"));
    dialog.setWindowTitle(QStringLiteral("计算书署名"));
    auto* form = new QFormLayout(&dialog);
    std::vector<QLineEdit*> edits;
    for (const NameField& field : kFields) {
        auto* edit = new QLineEdit(q(remembered.*field.name), &dialog);
        edit->setObjectName(QStringLiteral("edt_") + QLatin1String(field.key));
        edit->setMinimumWidth(260);
        form->addRow(QString::fromUtf8(field.label), edit);
        edits.push_back(edit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Cancel or closing the dialog returns nothing, leaving the remembered names untouched.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Starting from remembered keeps fields outside the table, such as the date. edits[k] matches
    // kFields[k] because both were filled in one loop. Leading and trailing spaces are trimmed
    // from each field.
    sp::handin::TitleBlock names = remembered;
    for (std::size_t k = 0; k < edits.size(); ++k)
        names.*kFields[k].name = edits[k]->text().trimmed().toStdString();
    return names;
}

sp::handin::TitleBlock rememberedNames() {
    QSettings stored = settings();
    sp::handin::TitleBlock names;
    for (const NameField& field : kFields)
        names.*field.name = stored.value(QStringLiteral("book/") + QLatin1String(field.key)).toString().toStdString();
    return names;
}

void rememberNames(const sp::handin::TitleBlock& names) {
    QSettings stored = settings();
    for (const NameField& field : kFields)
        stored.setValue(QStringLiteral("book/") + QLatin1String(field.key), q(names.*field.name));
}

} // namespace sp::gui::frame
