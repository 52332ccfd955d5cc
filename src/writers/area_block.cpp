/*
 * Copies a control file line by line while tracking whether the current line belongs to an area
 * block. Lines that name pending areas drop out, and the new lines go in once, where the first
 * block ends.
 */
#include "writers/area_block.h"

#include "common/text.h"

namespace orfzelk {

PendingNameSet::PendingNameSet(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (!name.empty())
            names_.insert(name);
    }
}

bool PendingNameSet::names(std::string_view tag) const {
    return !tag.empty() && names_.find(tag) != names_.end();
}

bool copyAddingAfterFirstBlock(const LineList& lines, const AreaBlockRules& rules,
                               const PendingNameSet& pending,
                               const std::vector<std::string>& newLines, LineWriter& out) {
    bool inBlock = false;
    bool added = false;
    const auto addNewLines = [&] {
        for (const std::string& text : newLines)
            out.add(text);
        added = true;
    };
    for (const Line& line : lines) {
        const bool blockLine =
            inBlock ? rules.continuesBlock(line.text) : rules.startsBlock(line.text);
        // This stands before the copy below, so the new lines precede the line that ended the
        // block.
        if (inBlock && !blockLine && !added)
            addNewLines();
        // Set before the skip: a dropped line still counts as block, so a block that loses all its
        // lines still gets the new ones.
        inBlock = blockLine;
        if (blockLine && pending.names(rules.areaTag(line.text)))
            continue;
        out.copy(line);
    }
    if (inBlock && !added)
        addNewLines();
    return added;
}

}  // namespace orfzelk
