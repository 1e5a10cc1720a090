#pragma once
// The main window's parts, by reference, for the code around the window: the start-up
// steps, the store's reports on the user-interface thread, and the tests. No part is
// given this; each is given the few objects it works with when the window makes it.
namespace zv {

class AssociatedItemsCommand;
class ClientArea;
struct ChildWindows;
class ConversationLists;
struct LayoutMetrics;
class MessageEdits;
class OptionsScreen;
struct ProgramFonts;
class ReadMarkTimer;
class RecipientFlow;
class ScreenFrame;
class Screens;
class SoftKeyBars;

struct ShellParts {
    ScreenFrame &frame;              // the window as its parts see it
    ChildWindows &children;
    Screens &screens;
    ConversationLists &lists;
    MessageEdits &edits;
    ReadMarkTimer &readMark;
    OptionsScreen &options;
    RecipientFlow &recipients;
    SoftKeyBars &bars;
    AssociatedItemsCommand &associatedItems;
    ClientArea &client;
    const LayoutMetrics &metrics;
    const ProgramFonts &fonts;       // made again by ScreenFrame::CreateFonts
};

}  // namespace zv
