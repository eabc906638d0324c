// Ends a grid's cell editor once it is hidden. The hidden editor's control
// would be moved with the cells when the grid scrolls, which the toolkit
// refuses for a hidden widget: it goes, and the next edit makes a new one.
#ifndef KESTREL_HIDDENCELLEDITORS_H
#define KESTREL_HIDDENCELLEDITORS_H

class wxGrid;

class HiddenCellEditors {
public:
    // From now on, every editor of grid that is hidden is destroyed.
    static void Drop(wxGrid* grid);
};

#endif
