#!/usr/bin/env python3
"""Prints the expected lines of the catalogue analysis screens and of the path
values, as C++ string literals, for the table in
src/commands/career_analysis_test.cpp.

The figures are worked out here with exact rationals, not with the game's own
code: a float is a rational rounded to 24 bits (to nearest, ties to even) each
time it is stored, and an expression between two stores is exact. The game
computes such an expression in double; the script checks that double gives the
same printed digits for every career and says so on stderr when it would not.

Usage: tools/analysis_table.py [path of catalogue_text.cpp]
"""
import os
import re
import sys
from fractions import Fraction

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                      "src", "catalogue", "catalogue_text.cpp")


def binary(x, bits, lowest):
    """x rounded to nearest (ties to even) with `bits` significant bits and
    exponents down to `lowest`: a float is binary(x, 24, -126)."""
    x = Fraction(x)
    if x == 0:
        return x
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while Fraction(2) ** e > a:
        e -= 1
    while Fraction(2) ** (e + 1) <= a:
        e += 1
    unit = Fraction(2) ** (max(e, lowest) - (bits - 1))
    q = a / unit
    n = q.numerator // q.denominator
    rest = q - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return (n * unit) if x > 0 else -(n * unit)


def f32(x):
    return binary(x, 24, -126)


def f64(x):
    return binary(x, 53, -1022)


def plain(x):
    """The plain number format: sign position, 7 significant digits (halves
    away from zero), no zero before the point, exponent form beyond 7 digits
    before or after the point, one trailing blank."""
    x = Fraction(x)
    if x == 0:
        return " 0 "
    a = abs(x)
    e = 0
    while Fraction(10) ** e > a:
        e -= 1
    while Fraction(10) ** (e + 1) <= a:
        e += 1
    q = a / Fraction(10) ** (e - 6)
    n = q.numerator // q.denominator
    if q - n >= Fraction(1, 2):
        n += 1
    if n == 10 ** 7:
        n //= 10
        e += 1
    digits = str(n).rstrip("0")
    if e >= 7 or (e < 0 and len(digits) - e - 1 > 7):
        text = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
        text += "E%s%02d" % ("-" if e < 0 else "+", abs(e))
    elif e < 0:
        text = "." + "0" * (-e - 1) + digits
    elif len(digits) <= e + 1:
        text = digits + "0" * (e + 1 - len(digits))
    else:
        text = digits[:e + 1] + "." + digits[e + 1:]
    return (" " if x > 0 else "-") + text + " "


def careers(path):
    """(name, rank count, promotion chance as a float, salaries) of careers 1..50."""
    source = open(path, encoding="latin-1").read()
    body = source[source.index("static const std::string text ="):]
    text = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', body))
    text = text.replace("\\r", "\r").replace("\\x1A", "\x1a")
    for line in text.split("\r")[1:51]:
        fields = line.split(",")
        count = int(fields[2])
        salaries = [int(fields[8 + 2 * k]) for k in range(count)]
        yield fields[0], count, f32(Fraction(fields[3])), salaries


def lines_of(name, count, chance, salaries, exact):
    """Screen 1, screen 2 and the path value line of one career. With `exact`
    an expression is worked out exactly, else in double as the game does."""
    wide = (lambda x: x) if exact else f64
    years = f32(wide(Fraction(count) / chance))
    total = Fraction(0)
    for salary in salaries:  # the running total is stored at every rank
        total = f32(wide(total + wide(Fraction(salary) / chance)))
    per_year = wide(total / years)
    first = (name + " AvTot \x9c" + plain(total) + " ie \x9c" + plain(per_year) +
             "per year for " + plain(years) + "years")
    second = name + ": 30 year total \x9c" + plain(wide(per_year * 30))
    path = sum(salaries) + salaries[-1] * (31 - count) + 70
    return first, second, name + ": \x9c" + plain(path)


def literal(text):
    return '"' + text.rstrip(" ").replace("\x9c", '\\x9C" "') + '"'


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else SOURCE
    for number, career in enumerate(careers(path), 1):
        exact = lines_of(*career, exact=True)
        if exact != lines_of(*career, exact=False):
            print("career %d: double arithmetic prints other digits" % number, file=sys.stderr)
        print("    {%s,\n     %s,\n     %s}," % tuple(literal(line) for line in exact))


if __name__ == "__main__":
    main()
