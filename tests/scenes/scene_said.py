"""What each step's commands said, read from its transcript: a command that
says its done text after a failure in the same run ("done after a
failure") reports a failure as success, whatever it made.

The done texts are each command's own, read from its message catalogue in
the chain's configuration folder (the key its source shows when the run
went through) or, where the source holds the text itself, as it stands.
A failure is what a run shows of one: a failed host call in the listing
(the frame writes "SOURCE, line N:  CALL"), the frame's end box that
counts failures, or a message box whose text says something failed (the
failure texts of these commands' catalogues and sources say 失败, 错误,
err, 无法, 不能, 未能, 不完整, 不全, 没有建完, 没有写成 or 缺少, a sheet or
list that lacks something: "缺少模仁分中数据!"; a refused dialog
value is not a failure: the user corrects it and the run goes on), or a
text of a catalogue whose texts are failures, as the CAM library's (the
name engraving that finds no room says only "字高小于最小字高 ...")."""
import os
import re

# command: its done texts, (catalogue in lang/, key) or the text itself
DONE = {
    "burn_sheet_composer": (("burn_sheet_composer.txt", "ufusr_03:"),),
    "burn_sheet_offsets": (("burn_sheet_composer.txt", "ufusr_03:"),),      # the composer's catalogue
    "burn_sheet_userframe": (("burn_sheet_composer.txt", "ufusr_03:"),),
    "burn_chart_solo": (("burn_chart_solo.txt", "ufusr_03:"),),
    "burn_chart_trio": (("burn_chart_solo.txt", "ufusr_03:"),),               # the charts share the solo's
    "burn_chart_quintet": (("burn_chart_solo.txt", "ufusr_03:"),),
    "burn_chart_tenfold": (("burn_chart_solo.txt", "ufusr_03:"),),
    "burn_chart_fifteen": (("burn_chart_solo.txt", "ufusr_03:"),),
    "spark_inspection_sheet": (("spark_inspection_sheet.txt", "ufusr_02:"),),
    "spark_filament_layout": ("完成!",),                                        # fixed in its source
    "strip_stock_bill": (("strip_stock_bill.txt", "ufusr_28:"),),
    "spark_stock_bill": (("catalog_stock_length_loose.txt", "ufusr_46:"),),   # the editions share one
    "catalog_stock_height_loose": (("catalog_stock_length_loose.txt", "ufusr_46:"),),
    "catalog_stock_length_loose": (("catalog_stock_length_loose.txt", "ufusr_46:"),),
    "spark_solo_files": (("spark_solo_files.txt", "ufusr_11:"),),
    "toolpath_template_apply": (("toolpath_template_apply.txt", "KX_CAM_apply_c_01:"),
                                ("toolpath_template_apply.txt", "KX_CAM_ok_c_01:")),
    "operation_row_planner": (("operation_row_planner.txt", "calc_tool_pat_13:"),
                              ("operation_row_planner.txt", "CAM_batch_calc_generate_tool_path_c_01:")),
}

# catalogues whose every text is shown on a failure, but the keys named
# (a tool skipped, a default taken: the run goes on as asked)
FAILURE_CATALOGUES = {
    "my_func_cam.txt": ("MY_read_tool_data_from_too_01:", "MY_read_current_part_too_01:", "create_check_bloc_02:",
                        "read_holder_libref_from_row_03:", "read_tool_libref_03:"),
}

# texts with a failure word that tell what the run does instead, as asked
# (it goes on): notices, not failures
NOTICES = ("无法找到基准台, 将当为一个实体来加工。",                          # the planner's source, fixed
           ("operation_row_planner.txt", "analy_elec_data_cam_01:"),
           ("operation_row_planner.txt", "call_cutter_entry_locator_01:"))

# the user's answers that start the work again (OK, Apply, a pick's OK)
ACTION = re.compile(r"^\[answer\] (OK|Apply)\b")
FAILED_CALL = re.compile(r"^\[listing\] \S+, line \d+:  ")
FAILURE_WORDS = re.compile(r"失败|错误|err\b|无法|不能|未能|不完整|不全|没有建完|没有写成|缺少")
# the frame's end box of a run that met failures ("有 N 次调用失败 ...",
# "有 N 处失败 ..."): a failure word of its own, listed for the reader
RUN_END_FAILED = re.compile(r"^有 \d+ (次调用|处)失败")


def catalogue_text(conf, catalogue, key):
    """The text after KEY in the catalogue (the rest of its line, else the
    next line that is not empty), as the commands read it; None when the
    catalogue or the key is not there."""
    path = os.path.join(conf, "lang", catalogue)
    try:
        with open(path, "rb") as f:
            lines = f.read().decode("gbk", errors="replace").splitlines()
    except OSError:
        return None
    for i, line in enumerate(lines):
        if line.startswith(key):
            rest = line[len(key):].strip()
            if rest:
                return rest
            return next((l.strip() for l in lines[i + 1:] if l.strip()), None)
    return None


def catalogue_texts(conf, catalogue):
    """{key: text} of every key of the catalogue."""
    path = os.path.join(conf, "lang", catalogue)
    try:
        with open(path, "rb") as f:
            lines = f.read().decode("gbk", errors="replace").splitlines()
    except OSError:
        return {}
    out = {}
    for i, line in enumerate(lines):
        m = re.match(r"^([A-Za-z_0-9]+:)(.*)$", line)
        if m:
            out[m.group(1)] = m.group(2).strip() or next((l.strip() for l in lines[i + 1:] if l.strip()), "")
    return out


def failure_fragments(conf):
    """The texts of the failure catalogues long enough to tell (a message
    may be made of several, with names and figures between)."""
    out = []
    for catalogue, kept in FAILURE_CATALOGUES.items():
        out += [t for k, t in catalogue_texts(conf, catalogue).items() if k not in kept and len(t) >= 6]
    return out


def done_texts(conf, command):
    out = []
    for d in DONE.get(command, ()):
        text = d if isinstance(d, str) else catalogue_text(conf, *d)
        if text:
            out.append(text)
    return out


def runs_of(transcript):
    """(command, its lines) of each command a step ran, in order."""
    runs = []
    for line in transcript.splitlines():
        if line.startswith("[run] "):
            runs.append((line[6:].split(":")[0].strip(), []))
        elif runs:
            runs[-1][1].append(line)
    return runs


def notice_texts(conf):
    return [n if isinstance(n, str) else catalogue_text(conf, *n) or "\0" for n in NOTICES]


def failure_in(line, fragments, notices):
    if FAILED_CALL.match(line):
        return line[len("[listing] "):]
    if line.startswith("[message] "):
        text = line[len("[message] "):]
        if any(n in text for n in notices):
            return None
        if FAILURE_WORDS.search(text) or RUN_END_FAILED.match(text) or any(f in text for f in fragments):
            return text
    return None


def done_after_failure(conf, transcript):
    """(command, the first failure, the done text said after it) for each
    run of the transcript that said its done text after a failure, with no
    answer of the user's between them that started the work again."""
    out = []
    fragments, notices = failure_fragments(conf), notice_texts(conf)
    for command, lines in runs_of(transcript):
        done = done_texts(conf, command)
        if not done:
            continue
        failure = None
        for line in lines:
            if ACTION.match(line):
                failure = None       # the user acts again: a refusal before was answered
            elif failure is None:
                failure = failure_in(line, fragments, notices)
            elif line.startswith("[message] ") and line[len("[message] "):].strip() in done:
                out.append((command, failure, line[len("[message] "):].strip()))
                break
    return out


def check_steps(chain):
    """Every step's transcript: a done text after a failure is a finding."""
    for index, (name, _status, _seconds) in enumerate(chain.steps):
        try:
            transcript = chain.transcript(index)
        except OSError:
            continue
        for command, failure, done in done_after_failure(chain.conf, transcript):
            chain.find("readback", "%s: done after a failure" % name,
                       "%s said \"%s\" after \"%s\" (step %d)" % (command, done, failure[:160], index + 1))
