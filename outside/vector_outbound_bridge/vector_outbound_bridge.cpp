// The outside vector export component: named sheets of the display part
// into one PDF, and one sheet of a loaded part to DXF, through the host's
// sheet writers. Every DXF release asked for (R14 to 2007) is written as
// R2000, the richest release the writer has; DWG is not written (no free
// writer exists), and the settings files named are not read.
#include "kx_sheet_out.h"
#include "my_func.h"
#include "uf_part.h"

// Writes the named sheets of the display part, in that order, into one PDF;
// 1 when the file was written whole. The mode asks for nothing more here:
// the file is always made whole and then moved over any old one.
KX_EXPORT int print_pdf(char **names, int count, const char *pdf_path, int mode, int guard) {
  (void)mode;
  if (guard != KX_CALLER_GUARD || !names || count < 1 || !pdf_path) return 0;
  return KX_SHEET_write_pdf(UF_PART_ask_display_part(), names, count, pdf_path) == 0;
}

// Writes the sheet of the loaded part file to a DXF file; 1 when written.
KX_EXPORT int sheet_to_2d_exchange_dxf_or_dwg(const char *part_path, const char *sheet_name, const char *out_path,
                                              const char *ugto2d_def, const char *dxfdwg_def, int version,
                                              int dwg, int guard) {
  (void)ugto2d_def;
  (void)dxfdwg_def;
  if (guard != KX_CALLER_GUARD || dwg != 0 || !part_path || !sheet_name || !out_path) return 0;
  if (version < 0 || version > 4) return 0;
  tag_t part = UF_PART_ask_part_tag(part_path);
  if (part == NULL_TAG) return 0;
  return KX_SHEET_write_dxf(part, sheet_name, out_path, KX_SHEET_DXF_R2000) == 0;
}
