// The results' menu as the form model offers it after a Calculate, one item a line in its
// order (separators left out, as keyboard navigation passes them): scripts/screenshot finds
// a view's place in the menu by its name here, so no script keeps a copy of the menu.
//   menu_items

#include "testing/memory_view.h"

#include <iostream>

int main() {
    testing_support::MemoryView view;
    Form form(view, u"\n");
    form.calculate();
    for (const MenuItem& item : form.resultsMenu(Formula::One))
        std::cout << toUtf8(item.text) << '\n';
}
