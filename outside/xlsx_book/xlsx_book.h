/* Editing a workbook (.xlsx) in place: the workbook writers open the copy of
   their template that the command made, put texts and numbers into cells of
   a sheet, give cells a bordered style, and save. Every part of the file that
   is not edited is kept as it was. */
#ifndef KX_XLSX_BOOK_H
#define KX_XLSX_BOOK_H

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace xlsx {

/* "A" for column 1, "Z" for 26, "AA" for 27; empty for a column below 1. */
std::string column_name(int column);
/* The UTF-8 form of a code page 936 text; a byte sequence that is not code
   page 936 becomes "?". */
std::string from_gbk(const char *text);

class Book;

/* What the workbook writers of the lists share. */
/* The border weight a writer's header asks for; 1 (thin) outside 1 to 4. */
int border_weight_or_thin(int weight);
/* True when one of the names of a ';'-separated list (empty names passed
   over) stands in text; false for no list. */
bool text_has_listed_name(const char *text, const char *names);
/* Puts a heading text (code page 936) into sheet 0 at a header's cell
   triple {on, row, column}: nothing when it is off or has no row or column. */
void set_heading_text(Book &book, const int cell[3], const char *text);
/* The box a row's picture fills (pixels): a picture of a whole window
   shown whole in its list row, beside the pictures of the rows around it. */
const int kRowPictureWidth = 200, kRowPictureHeight = 150;
/* Writes one record as a row of sheet 0: the field of key order[c] (code
   page 936) into column c + 1 in style. A column whose key is one of
   picture_keys also gets the picture of the file picture_path, a path as
   the commands write them (D:\...), in its cell at its own proportions
   within the row picture box, the cell grown to hold it; none when the path
   is empty or cannot be mapped to this machine. */
void set_row_in_key_order(Book &book, int row, const std::string &order, int style,
                          const std::function<const char *(char key)> &field, const char *picture_keys,
                          const char *picture_path);

class Book {
 public:
  Book();
  ~Book();
  Book(const Book &) = delete;
  Book &operator=(const Book &) = delete;

  /* Opens the workbook at a machine path; false with error() set when it is
     missing or not a workbook (no workbook part or no sheet). */
  bool open(const std::string &path);
  /* Sheets in the workbook's order. */
  int sheet_count() const;
  /* Puts a text (UTF-8) or a number into the cell at row and column (from 1)
     of sheet (from 0), replacing what the cell held and keeping its style
     unless style >= 0 is given. False for a cell or sheet outside the book. */
  bool set_text(int sheet, int row, int column, const std::string &utf8, int style = -1);
  bool set_number(int sheet, int row, int column, double value, int style = -1);
  /* A field's text into the cell: a number cell when the whole text is a
     plain decimal number (an optional minus, digits without a leading zero
     unless alone, an optional point and digits, at most 15 digits), so a
     spreadsheet can sum it; a text cell otherwise ("007", "T1", "0:36"). */
  bool set_value(int sheet, int row, int column, const std::string &utf8, int style = -1);
  /* The text of a cell as this book holds it (inline or shared string, or a
     number's text); empty for an empty cell. */
  std::string cell_text(int sheet, int row, int column) const;
  /* The style index of a cell (0 when it has none). */
  int cell_style(int sheet, int row, int column) const;
  /* A cell style: base_style with a border of one weight on all four sides
     (1 thin, 2 medium, 3 thick, 4 double). The same arguments give the same
     index; -1 when the book has no style part or the weight is outside 1-4. */
  int bordered_style(int weight, int base_style = 0);
  /* Places the picture of an image file (BMP, PNG or JPEG, machine path)
     on sheet (from 0) over the cells from_cell to to_cell ("F4", "L20"),
     both included: a two-cell anchor in the sheet's drawing (made, with its
     relationships and content types, when the sheet has none). False with
     error() set, and the book as it was, when the file is missing or of
     another kind, a cell is no cell reference or lies before the first, or
     the sheet's parts cannot be read. */
  bool add_picture(int sheet, const std::string &image_path, const std::string &from_cell,
                   const std::string &to_cell);
  /* The picture in a cell: a one-cell anchor at the cell's corner, at the
     image's own size, or at its proportions as large as box_width x
     box_height pixels take when it is larger; the cell's row and column
     grown to hold it. False as add_picture. */
  bool add_picture_in_cell(int sheet, const std::string &image_path, const std::string &cell, int box_width,
                           int box_height);
  /* Writes the edited parts back into the file and ends the editing (open
     the file again for more); false with error() set when the file cannot
     be written, which leaves it as it was. */
  bool save();
  const std::string &error() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace xlsx

#endif
