/* The question the output commands ask before work that takes the
   graphics window over. */
#include <stdio.h>
#include <string.h>

#include "my_func.h"
#include "sheet_output_bridges.h"
#include "uf_ui.h"

int sheet_output_ask_before(const char *const texts[4], const char *source) {
  char question[4 * FRAME_TEXT_BUFSIZE + 32];
  snprintf(question, sizeof question, "%s\n\n    %s \n%s\n\n\nYes %s", texts[0], texts[1], texts[2], texts[3]);
  char *lines[] = {question};
  UF_UI_message_buttons_t buttons;
  memset(&buttons, 0, sizeof buttons);
  buttons.button1 = true;
  buttons.button2 = true;
  buttons.label1 = "YES";
  buttons.label2 = "NO";
  buttons.response1 = 1;
  buttons.response2 = 2;
  int response = 0;
  if (UF_CALL_AS(source, UF_UI_message_dialog("", UF_UI_MESSAGE_QUESTION, lines, 1, false, &buttons, &response)) != 0)
    return 0;
  return response == 1;
}
