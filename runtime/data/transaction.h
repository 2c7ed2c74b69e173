#pragma once
// Several writes on one or more data files framed as one transaction: TransactionBegin opens the
// frame on each file, TransactionCommit writes what was written inside it, TransactionRollback
// none of it. Each sets the runtime's error state as every file operation does.
//
// When the frame cannot be made (a file not open for writing, held by another program, or a frame
// already open on this thread), TransactionBegin sets that error and leaves no file in a frame;
// the caller reports that the transaction was cancelled. The frame belongs to the thread that
// opened it. Commit writes the files in the order they were given; should one fail, the files
// after it are rolled back, and those before it stay written (separate files have no common
// commit). A frame that was not opened commits or rolls back nothing and answers ErrNotOpen.

#include <vector>

#include "runtime/data/data_file.h"

namespace rt {

void TransactionBegin(std::vector<DataFile*> files);
void TransactionCommit();
void TransactionRollback();
// Whether this thread has a frame open.
bool TransactionOpen();

}  // namespace rt
