"""Colour rules as the figure check reads them (tools/figures/colour_rule.h
has the grammar): "g>r & g>b", "1<=r-b<=5", "r == g and g == b and r >= 12",
"c == 0x3d89 or c == 0x5400", "(r+g)-b = 27". One reader for the painting
scripts; tests/colour_rules.json holds it and the C++ one to the same cases.
"""
import functools
import re

from .bgr555 import channels

VARS = ("r", "g", "b", "c", "max", "min", "sum")
_OPS = {"<=": lambda a, b: a <= b, ">=": lambda a, b: a >= b, "==": lambda a, b: a == b,
        "!=": lambda a, b: a != b, "<": lambda a, b: a < b, ">": lambda a, b: a > b,
        "=": lambda a, b: a == b}
_TOKEN = re.compile(r"\s*(0x[0-9a-fA-F]+|\d+|<=|>=|==|!=|<|>|=|\*|\+|-|\(|\)|&|[A-Za-z_][A-Za-z0-9_]*)")


def _values(c: int) -> dict:
    r, g, b = channels(c)
    return {"r": r, "g": g, "b": b, "c": c, "max": max(r, g, b), "min": min(r, g, b), "sum": r + g + b, "": 1}


class _Reader:
    def __init__(self, text: str):
        self.text = text
        self.toks = []
        pos = 0
        while text[pos:].strip():
            m = _TOKEN.match(text, pos)
            if not m:
                self.fail(f"unexpected text at column {pos + 1}")
            self.toks.append(m.group(1))
            pos = m.end()
        self.i = 0

    def fail(self, why: str):
        raise ValueError(f"colour rule {self.text!r}: {why}")

    def peek(self):
        return self.toks[self.i] if self.i < len(self.toks) else None

    def take(self, t: str) -> bool:
        if self.peek() == t:
            self.i += 1
            return True
        return False

    # Linear expressions are dicts of weights; "" is the constant.
    @staticmethod
    def scaled(e: dict, n: int) -> dict:
        return {k: n * v for k, v in e.items()}

    @staticmethod
    def added(a: dict, b: dict) -> dict:
        return {k: a.get(k, 0) + b.get(k, 0) for k in set(a) | set(b)}

    def factor(self) -> dict:
        if self.take("("):
            e = self.expr()
            if not self.take(")"):
                self.fail("missing )")
            return e
        t = self.peek()
        if t in VARS:
            self.i += 1
            return {t: 1}
        self.fail("expected r, g, b, c, max, min, sum, a number or (")

    def term(self) -> dict:
        t = self.peek()
        if t is not None and t[0].isdigit():
            self.i += 1
            n = int(t, 16) if t.startswith("0x") else int(t)
            if n > 0xffffff:
                self.fail("number too large")
            return self.scaled(self.term(), n) if self.take("*") else {"": n}
        return self.factor()

    def expr(self) -> dict:
        e = self.scaled(self.term(), -1) if self.take("-") else self.term()
        while True:
            if self.take("+"):
                e = self.added(e, self.term())
            elif self.take("-"):
                e = self.added(e, self.scaled(self.term(), -1))
            else:
                return e

    def rule(self):
        alternatives = []
        while True:
            conjunction = []
            while True:
                sums, ops = [self.expr()], []
                while self.peek() in _OPS:
                    ops.append(_OPS[self.toks[self.i]])
                    self.i += 1
                    sums.append(self.expr())
                if not ops:
                    self.fail("expected a comparison")
                conjunction.append((sums, ops))
                if not (self.take("and") or self.take("&")):
                    break
            alternatives.append(conjunction)
            if not self.take("or"):
                break
        if self.i != len(self.toks):
            self.fail("unexpected text")
        return alternatives


def _value(e: dict, v: dict) -> int:
    return sum(n * v[k] for k, n in e.items())


@functools.lru_cache(maxsize=None)
def rule(text: str):
    """A predicate colour -> bool. Raises ValueError on bad syntax."""
    alternatives = _Reader(text).rule()

    def holds(c: int) -> bool:
        v = _values(c)
        return any(all(all(op(_value(sums[j], v), _value(sums[j + 1], v)) for j, op in enumerate(ops))
                       for sums, ops in conjunction) for conjunction in alternatives)
    return holds


@functools.lru_cache(maxsize=None)
def measure(text: str):
    """A function colour -> int for an expression such as "sum" or "2*g-r"."""
    reader = _Reader(text)
    e = reader.expr()
    if reader.i != len(reader.toks):
        reader.fail("unexpected text")
    return lambda c: _value(e, _values(c))
