"""The text of one frame of a lettering strip, as the lettering sources
(assets/src/table/lettering*.json) give it: a plain text, a list of runs
({"text": ..., "x": ...}) read as one line, or a word broken over lines
({"lines": [...]}) read as one word. What the pictures say, for whatever
names those words elsewhere (the page's glossary, README.txt's check).
"""


def frame_text(frame):
    """The words of `frame` (a text, runs, or lines) as one string."""
    if isinstance(frame, str):
        return frame
    if isinstance(frame, list):
        return " ".join(run["text"] for run in frame)
    if "lines" in frame:
        return "".join(frame["lines"])  # a word broken over two lines
    return frame["text"]
