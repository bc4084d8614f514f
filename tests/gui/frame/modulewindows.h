#pragma once
// A fresh module window by its number, for the tests that drive every module's frame alike.

#include "gui/frame/modulewindow.h"
#include "gui/windows/module1window.h"
#include "gui/windows/module2window.h"
#include "gui/windows/module3window.h"

#include <memory>

namespace sp::test {

inline std::unique_ptr<gui::frame::ModuleWindow> makeModuleWindow(int module) {
    if (module == 1)
        return std::make_unique<gui::windows::Module1Window>();
    if (module == 2)
        return std::make_unique<gui::windows::Module2Window>();
    return std::make_unique<gui::windows::Module3Window>();
}

} // namespace sp::test
