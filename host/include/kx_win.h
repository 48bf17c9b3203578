/* Windows services as the commands use them, on POSIX underneath.
   Paths keep their Windows form inside the system ("D:\kx_conf\lang\x.txt");
   they are mapped to this machine's folders only here, where a file is
   opened, listed or started. */
#ifndef KX_WIN_H
#define KX_WIN_H

#include <stdio.h>
#include <stdint.h>
#include "uf_defs.h"

typedef void *HMODULE;
typedef void *HINSTANCE;
typedef void *HWND;
typedef intptr_t (*FARPROC)(void);
typedef int BOOL;
typedef unsigned long DWORD;

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define MAX_PATH 260

/* Library loading: a ".dll" name loads the shared library of the same name. */
KX_HOST_API HMODULE LoadLibraryA(const char *path);
KX_HOST_API FARPROC GetProcAddress(HMODULE module, const char *name);
KX_HOST_API BOOL FreeLibrary(HMODULE module);
KX_HOST_API DWORD GetLastError(void);

/* Starts a program or opens a document or folder. parameters is one command
   line, split by Windows rules into arguments (never given to a shell).
   Returns a value above 32 on success, as Windows does. */
KX_HOST_API HINSTANCE ShellExecuteA(HWND window, const char *verb, const char *file,
                                    const char *parameters, const char *directory, int show);
/* The C library's system(): the command line is split by Windows rules and the
   program run directly and waited for. Returns its exit status, -1 on failure. */
KX_HOST_API int kx_system(const char *command_line);
/* Runs a program with an argument vector (each value one argument, never a
   command line or a shell) and waits for its end, at most timeout_ms of real
   time (negative: no limit). Returns its exit status; -1 when it could not
   start; -2 when it was ended at the time limit. */
KX_HOST_API int kx_run_program_args(const char *program, const char *const *args, int count, int timeout_ms);
/* Notes in the transcript (kind "outside") that an outside component ran:
   its name and what it did, in code page 936. Null texts note nothing. */
KX_HOST_API void kx_note_outside_call(const char *component, const char *text);
/* The name an outside component's note gives an object (its name, else "#"
   and its tag) into out. Read beside the host calls, never failed by a fault
   sweep nor counted: the note belongs to the transcript, not to the work the
   component does, so a sweep fails the component's own reads only. */
KX_HOST_API void kx_note_label(tag_t object, char *out, int out_size);
/* A token for file names of this run (repeatable in sessions on a fixed
   clock, else made of the process and the time); 1 when it fitted. */
KX_HOST_API int kx_unique_token(char *out, int out_size);

KX_HOST_API void Sleep(DWORD milliseconds);
KX_HOST_API DWORD GetTickCount(void);
/* Seconds since 1970, as time() would give; tests may fix the clock. */
KX_HOST_API int64_t kx_time(void);

/* Files: open, test and change by Windows path. Text mode ("r", "w" without
   "b") reads as Windows does: a CR before an LF is dropped. */
KX_HOST_API FILE *kx_fopen(const char *path, const char *mode);
KX_HOST_API int kx_access(const char *path, int mode);   /* 0 when it exists (mode 0) */
KX_HOST_API int kx_remove(const char *path);
/* As Windows' rename: 0 on success; -1 when the target exists (unless it is
   the source itself under another spelling). kx_move_file(from, to, 1)
   replaces. */
KX_HOST_API int kx_rename(const char *from, const char *to);
KX_HOST_API int kx_mkdir(const char *path);
KX_HOST_API int kx_copy_file(const char *from, const char *to, int fail_if_exists);
/* The machine's path of a Windows path; 0 on success, -1 when it does not
   fit or names what Windows refuses (a device name, a trailing dot or blank). */
KX_HOST_API int kx_map_path(const char *path, char *out, int out_size);
/* What tells one state of a file from another: its device, file number,
   size and change and modification times. Equal stamps mean the file was
   neither replaced nor written in between. 0 when the file exists. */
typedef struct kx_file_stamp_s {
  uint64_t device, file, size, changed_ns, modified_ns;
} kx_file_stamp_t;
KX_HOST_API int kx_file_stamp(const char *path, kx_file_stamp_t *stamp);

/* Folder listing as FindFirstFileA/FindNextFileA give it. The pattern is a
   folder and a last part with "*" and "?" (matched without regard to case),
   or a plain path, which finds that file or folder itself. Attributes here:
   FILE_ATTRIBUTE_DIRECTORY for folders; for files FILE_ATTRIBUTE_READONLY
   when the owner may not write it, FILE_ATTRIBUTE_HIDDEN when the name
   starts with a point, FILE_ATTRIBUTE_ARCHIVE for every other file (so no
   file lacks all three). FindFirstFileA answers INVALID_HANDLE_VALUE when
   nothing matches; FindNextFileA 0 at the end. Entries come in name order. */
typedef void *HANDLE;
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define FILE_ATTRIBUTE_READONLY 0x1
#define FILE_ATTRIBUTE_HIDDEN 0x2
#define FILE_ATTRIBUTE_DIRECTORY 0x10
#define FILE_ATTRIBUTE_ARCHIVE 0x20
typedef struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  char cFileName[MAX_PATH];
} WIN32_FIND_DATAA;
KX_HOST_API HANDLE FindFirstFileA(const char *pattern, WIN32_FIND_DATAA *found);
KX_HOST_API BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA *found);
KX_HOST_API BOOL FindClose(HANDLE search);
/* Moves a file; with replace 0 an existing target is never replaced (the
   move fails). Non-zero on success. */
KX_HOST_API BOOL kx_move_file(const char *from, const char *to, int replace);

/* Files that replace others whole. A new file is written under a scratch
   name beside its place (the place's name, this process's number, a count
   and ".kxnew": no other run writes it) and takes the place only when
   every write reached it and it is synced; on any failure the old file
   stays as it was and the scratch file goes. Scratch files left beside the
   place by runs no longer alive are removed when the next one is made.
   kx_new_file_open gives the stream to write (mode "w" or "wb") and its
   handle, NULL (errno set) when no scratch file can be made;
   kx_new_file_commit flushes, checks every write, syncs, closes and
   renames: 0 when the place holds the whole new file, -1 (errno tells what
   failed) otherwise; kx_new_file_abandon drops the new file. Either frees
   the handle and closes the stream. */
typedef struct kx_new_file_s kx_new_file_t;
KX_HOST_API FILE *kx_new_file_open(const char *path, const char *mode, kx_new_file_t **handle);
KX_HOST_API int kx_new_file_commit(kx_new_file_t *handle);
/* As kx_new_file_commit, and the file the new one replaced is kept under a
   scratch name (given in displaced, the path's own form; empty when the
   place held none), so that the caller can read what it displaced and then
   remove it: the two names change in one step, so the file displaced is
   exactly the one the new file replaced, never another run's. */
KX_HOST_API int kx_new_file_commit_displacing(kx_new_file_t *handle, char *displaced, int displaced_size);
KX_HOST_API void kx_new_file_abandon(kx_new_file_t *handle);
/* For a file another component fills by its name (a workbook writer): an
   empty scratch file beside path, made by this run alone, its name (the
   path's own form) in out; 0, or -1 when none can be made. kx_replace_with
   syncs the filled scratch file and renames it over path: 0, or -1 with
   path as it was; the scratch file is gone either way. */
KX_HOST_API int kx_scratch_beside(const char *path, char *out, int out_size);
KX_HOST_API int kx_replace_with(const char *scratch, const char *path);
/* Removes the scratch files in folder that runs no longer alive left. */
KX_HOST_API void kx_clean_stale_scratch(const char *folder);

/* Holder files: a file that names the process holding something (a folder
   of its own, a file it saves) by its number, machine and start, so that
   another run can tell a live holder from a killed one. kx_holder_make
   creates path exclusively and writes this process into it: 0, or -1 (errno
   EEXIST when a holder file is there). kx_holder_gone: 1 when path names a
   process of this machine that no longer runs, 0 when its holder may live
   (it runs, or it is another machine's) or the file cannot be read; who
   (when not NULL) gets "process N on HOST since WHEN". */
KX_HOST_API int kx_holder_make(const char *path);
KX_HOST_API int kx_holder_gone(const char *path, char *who, int who_size);

#endif
