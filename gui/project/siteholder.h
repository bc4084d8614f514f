#pragma once
// What the project needs of the window of a site designed pile by pile: its state as the project
// file keeps it, and word when that may have changed or the window is about to close. The window
// itself lives with the other windows; the project knows it only as this.

#include "engine/project/siteproject.h"

#include <QWidget>

namespace sp::gui::app {

// The site window's place among the launcher's entries, after the three modules.
inline constexpr int kSiteWindow = 4;

class SiteHolder : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The grids, the settings and the design as they stand.
    virtual project::SiteState captureSite() const = 0;
    // Puts a state taken by captureSite (or read from a project) into a freshly made window; a
    // state that had been designed is designed again from its tables.
    virtual void restoreSite(const project::SiteState& state) = 0;

signals:
    // What captureSite gives may have changed: a grid cell, a setting, an import, a design.
    void contentChanged();
    // The window accepted its close and is about to go; its state can still be taken.
    void closing();
};

} // namespace sp::gui::app
