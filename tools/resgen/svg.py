"""Minimal SVG writer: elements with their attributes in the order given and
numbers with at most three decimals, so the text depends only on the
drawing."""


def number(v):
    text = "%.3f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def colour(rgb):
    return "#%02x%02x%02x" % tuple(int(round(c)) for c in rgb[:3])


def element(name, attributes, children=(), indent=1):
    parts = []
    for key, value in attributes:
        parts.append('%s="%s"' % (key, number(value) if isinstance(value, (int, float)) else value))
    head = "  " * indent + "<" + " ".join([name] + parts)
    if not children:
        return head + "/>\n"
    return head + ">\n" + "".join(children) + "  " * indent + "</%s>\n" % name


def document(width, height, children):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            + element("svg", [("xmlns", "http://www.w3.org/2000/svg"), ("version", "1.1"),
                              ("width", width), ("height", height),
                              ("viewBox", "0 0 %s %s" % (number(width), number(height)))],
                      children, indent=0)).encode("utf-8")
