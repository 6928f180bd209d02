/*
 * Takes one AtomicWriter through its whole life: open, a single append, a flushed commit.
 */
#include "platform/files/AtomicWrite.h"

#include "platform/files/AtomicWriter.h"

namespace vistrel {

void WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    AtomicWriter out(path);
    out.append(bytes);
    out.commit(AtomicWriter::Durability::Flushed);
}

} // namespace vistrel
