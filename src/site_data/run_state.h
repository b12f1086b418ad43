#pragma once

namespace zembra {

// What the program remembers for the length of one run, across the sites it opens.
struct RunState
{
    int newPageCount = 0;          // pages added with the Add button so far
    bool imageAdviceShown = false; // the picture advice is given once per run
};

} // namespace zembra
