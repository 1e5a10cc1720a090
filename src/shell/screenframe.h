#pragma once
// What the screens ask of the window that frames them: the title strip, the soft-key
// bar, and making and placing the child windows again when a setting changes how they
// look. The main window implements it; a part that needs the frame is given this, not
// the window.
class QString;

namespace zv {

class ScreenFrame {
public:
    /// Sets the title strip (and the desktop window's title).
    virtual void SetTitle(const QString &title) = 0;
    /// Shows the bar of menu `menuId` (made on first use); an unknown menu shows
    /// "Error: Menu Creation Error." and keeps the bar on show.
    virtual void ShowSoftKeyBar(int menuId) = 0;
    /// Places every child window for the client size and redraws the client area.
    virtual void LayoutScreens() = 0;
    /// (Re)creates the four fonts from the metrics and FONTHGT and puts them on the
    /// lists and compose boxes that exist.
    virtual void CreateFonts() = 0;
    /// Creates the compose boxes (hidden) where there are none, wired to the screens;
    /// after the settings are loaded.
    virtual void CreateComposeBoxes() = 0;

protected:
    ~ScreenFrame() = default;
};

}  // namespace zv
