"""Drives kxrun at its terminal prompts, as a person at the keyboard would.

A scene's geometry is drawn, so the questions a command asks are not known
before it runs (an undercut question on one pocket, none on the next). An
answers file must foresee every one; this driver instead reads each request
kxrun shows (`== WHAT: PROMPT`, its items and accepted answers) and answers
from a script of intended answers, with rules for the questions the scene
may or may not raise. Everything kxrun showed is kept in the transcript
file; the driver keeps its own log of what it answered to what, so that a
failing step can be replayed by hand from it (`answers` there is a valid
answers file).

kxrun is started in a session of its own (no controlling terminal), so its
terminal is its standard input and standard error."""
import os
import re
import select
import subprocess
import time

HEADER = re.compile(r"^== (.*?): (.*)$")
ACCEPTS = re.compile(r"^   answers: (.*?)  \(\? repeats this\)$")
ENTER_OK = "(Enter: OK) "


class Request:
    """One question kxrun waits on: its kind (`a dialog`, `a selection`,
    `a question`, ...), prompt, detail lines, the accepted keywords, and
    the transcript lines shown since the answer before."""

    def __init__(self, what, prompt, details, accepts, shown):
        self.what, self.prompt, self.details = what, prompt, details
        self.accepts, self.shown = accepts, shown

    def item_value(self, item):
        """The value line of a dialog item as the request lists it, or None."""
        for line in self.details:
            if line.strip().startswith(item + " ("):
                return line.strip()
        return None


class Rule:
    """Answers a request whose kind and prompt match, before the script."""

    def __init__(self, what, prompt_pattern, answer, note=None):
        self.what, self.pattern, self.answer, self.note = what, re.compile(prompt_pattern), answer, note

    def matches(self, req):
        return req.what == self.what and self.pattern.search(req.prompt) is not None


# Questions a drawn scene may raise whatever the step means to do: they are
# answered as the shop answers them and noted in the log.
COMMON_RULES = [
    Rule("a question", "倒扣", "button yes", "undercut: built anyway"),
    # a programme whose tools differ in number, size or name: posted on
    Rule("a question", "中的刀.*不同", "button 1", "tools differ in a programme: continued"),
    # programmes of several set-ups posted on one sheet
    Rule("a question", "加工坐标系", "button 1", "programmes of other set-ups: posted together"),
    # a file of an earlier run of the chain: replaced
    Rule("a question", "已经存在|已存在|是否覆盖", "button 1", "an earlier file: replaced"),
    # the set-up sheet's own gouge check: posted on, the path check judges
    Rule("a question", "过切", "button 1", "the set-up sheet saw a gouge: posted on"),
    Rule("a question", "已有电极用了此名称", "button 1", "a name used on another layer: kept"),
    # a check a switch asks for that finds something missing (the shop
    # system, centring points, mirror copies): the run goes on ("no" ends it)
    Rule("a question", "是否退出检查", "button no", "a check's question: went on"),
    # copies of one electrode share its name on its layer
    Rule("a question", "已有同名的实体", "button 1", "a copy of an electrode: its name kept"),
]


class Mark:
    """A place in a script where a new part of the work starts (the next
    electrode of a workflow run): when a request does not fit the script,
    the driver goes on from the next mark whose first answer fits it, the
    part skipped noted; a run that cannot go on so is stopped."""

    def __init__(self, label):
        self.label = label


def keyword(line):
    word = line.strip().split(None, 1)
    return word[0] if word else ""


def fits(item, req):
    """Whether a script item answers the request: its keyword is accepted,
    and an item (PATTERN, LINE) also needs the prompt to match PATTERN (the
    answers that keep the script in step with the command)."""
    if isinstance(item, tuple):
        pattern, line = item
        return re.search(pattern, req.prompt) is not None and keyword(line.lstrip("?")) in req.accepts
    return isinstance(item, str) and keyword(item.lstrip("?")) in req.accepts


def text_of(item):
    return item[1] if isinstance(item, tuple) else item


class Outcome:
    def __init__(self):
        self.status = None       # kxrun's exit status (None: killed)
        self.timed_out = False
        self.stopped = False     # killed where the script did not fit
        self.flow = []           # requests the script did not fit
        self.notes = []          # rules that answered
        self.log = []            # (request kind, prompt, answer)
        self.answers = []        # what was typed, as an answers file


def _read_until_prompt(proc, deadline):
    """Reads the terminal (stderr) until kxrun waits on a line or ends.
    Returns (text, kind): kind "ask", "enter" or "end"."""
    chunks = []
    fd = proc.stderr.fileno()
    tail = ""
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            return "".join(chunks), "timeout"
        ready, _, _ = select.select([fd], [], [], min(left, 1.0))
        if not ready:
            if proc.poll() is not None:
                return "".join(chunks), "end"
            continue
        data = os.read(fd, 65536)
        if not data:
            return "".join(chunks), "end"
        text = data.decode("utf-8", "replace")
        chunks.append(text)
        tail = (tail + text)[-200:]
        if tail.endswith("\n> "):
            return "".join(chunks), "ask"
        if tail.endswith(ENTER_OK):
            return "".join(chunks), "enter"


def _parse_request(text):
    lines = text.split("\n")
    start = None
    for i, line in enumerate(lines):
        if HEADER.match(line):
            start = i
    if start is None:
        return Request("?", "", [], [], lines)
    what, prompt = HEADER.match(lines[start]).groups()
    accepts, details = [], []
    for line in lines[start + 1:]:
        m = ACCEPTS.match(line)
        if m:
            accepts = [a.strip() for a in m.group(1).split(",")]
        elif line != "> ":
            details.append(line)
    return Request(what, prompt, details, accepts, lines[:start])


def _resync(req, script, out):
    """Drops the script up to the next Mark whose first answer fits the
    request; whether one did."""
    for i, item in enumerate(script):
        if isinstance(item, Mark):
            rest = [x for x in script[i + 1:] if not isinstance(x, Mark)]
            if rest and fits(rest[0], req):
                skipped = script[0]
                out.flow.append("%s (%s) asked where the script had: %s; went on at %s" %
                                (req.what, req.prompt, text_of(skipped) if not callable(skipped) else "(rule)", item.label))
                del script[:i + 1]
                return True
    return False


def _choose(req, script, rules, out):
    for rule in rules:
        if rule.matches(req) and keyword(rule.answer) in req.accepts:
            out.notes.append(rule.note or rule.answer)
            return rule.answer
    while script:
        line = script[0]
        if isinstance(line, Mark):
            script.pop(0)
            continue
        if callable(line):             # an answer made from what is shown
            script.pop(0)
            line = line(req)
            if line is None:
                continue
            script.insert(0, line)
        optional = text_of(line).startswith("?")
        # a dialog's closing answer the command may not ask for answers no
        # question: a question the script did not foresee is a flow finding,
        # not a "no" typed by chance
        stray = optional and req.what == "a question" and keyword(text_of(line).lstrip("?")) in ("ok", "cancel")
        if fits(line, req) and not stray:
            return text_of(script.pop(0)).lstrip("?")
        if optional:                   # an answer the command may not ask for
            script.pop(0)
            continue
        if _resync(req, script, out):
            continue
        out.flow.append("%s (%s) asked where the script had: %s" % (req.what, req.prompt, text_of(line)))
        return None
    out.flow.append("%s (%s) asked after the script ended" % (req.what, req.prompt))
    return None


def run(kxrun, args, script, rules=(), timeout=600, max_answers=None, env=None):
    """Runs `kxrun ARGS --terminal` answering from `script` (answer lines,
    "?LINE" for one the command may not ask, or callables taking the
    Request and giving a line or None) and from
    `rules` then COMMON_RULES; `env` adds to the environment. Returns an
    Outcome."""
    out = Outcome()
    script = list(script)
    if max_answers is None:      # room for the rules' answers besides the script's
        max_answers = 100 + 2 * len(script)
    rules = list(rules) + COMMON_RULES
    proc = subprocess.Popen([kxrun, "--terminal"] + list(args), stdin=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True,
                            env=dict(os.environ, **(env or {})))
    deadline = time.monotonic() + timeout
    pending = ""       # what was shown since the last answer, message boxes included
    try:
        while True:
            text, kind = _read_until_prompt(proc, deadline)
            text, pending = pending + text, ""
            if kind == "timeout":
                out.timed_out = True
                break
            if kind == "end":
                break
            if kind == "enter":
                answer = ""
                pending = text
            else:
                req = _parse_request(text)
                answer = _choose(req, script, rules, out)
                if answer is None:     # the run went another way than meant: stopped, nothing saved
                    out.stopped = True
                    break
                out.log.append((req.what, req.prompt, answer))
                out.answers.append(answer)
            if len(out.log) > max_answers:
                out.flow.append("more than %d answers: stopped" % max_answers)
                break
            proc.stdin.write((answer + "\n").encode("utf-8"))
            proc.stdin.flush()
    except BrokenPipeError:
        pass
    finally:
        if proc.poll() is None:
            proc.kill()
        out.status = proc.wait()
        if out.timed_out or out.stopped or len(out.log) > max_answers:
            out.status = None
    script = [s for s in script if isinstance(s, (str, tuple)) and not text_of(s).startswith("?")]
    if script and not out.stopped:
        out.flow.append("answers left over: " + "; ".join(text_of(s) if not callable(s) else "(rule)" for s in script))
    return out
