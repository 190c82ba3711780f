// Crash safety of the return file: the writes of one operation are held in
// memory and made durable together behind a rollback journal beside the file
// (path + "-journal"); blocks are 256 bytes, numbered from 1.
#pragma once
#include <cstdint>
#include <string>

#include "storage/error.h"

// The journal is part of the return: copy and delete must take it along.
std::string journalPath(const char *returnPath);
// The name it has while it is being written, before its commit point.
std::string journalWritingPath(const char *returnPath);

// The file the block layer has open; disk blocks = its length / 256.
void journalAttach(int fd, const char *returnPath, int diskBlocks);
void journalDetach();  // forgets pending writes (the file is closed or abandoned)

// A transaction: begin and end nest; the outermost end commits. An end
// given a failure abandons the transaction: its pending writes are dropped
// and that failure is answered by journalState, and by every end of the
// nest, until the outermost end.
void journalBegin();
StorageError journalEnd(StorageError result = StorageOk);
// A failure met inside a transaction abandons it, as an end given it would;
// answers the failure (or success) it was given.
StorageError journalFailed(StorageError result);
bool journalActive();
// What stops every operation now: the failure of an abandoned transaction,
// or of a commit that failed part of the way (the file must be closed and
// opened again, which rolls it back); StorageOk otherwise.
StorageError journalState();

// Block I/O of the block layer. A read sees the operation's own writes; a
// block past the file's end that the operation added reads as zeros. Reads
// answer the bytes delivered or -1 (errno set); writes only fail when a
// base image must be read for a partial write.
long journalRead(int block, uint8_t *buf, int offset, int length);
bool journalWrite(int block, const uint8_t *data, int offset, int length);
void journalSetBlocks(int blocks);  // the file's length in blocks after the operation

// At open, before anything is read: a journal under its own name (it
// reached its commit point) is rolled back into the file; one still under
// its temporary name (the crash came before any in-place write) is removed.
// Answers 0 nothing found, 1 rolled back, 3 a journal under its own name
// that fails any check (both files left as they are), -1 the journal could
// not be read, applied or removed.
int journalRecover(int fd, const char *returnPath);
