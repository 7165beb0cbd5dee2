#!/usr/bin/env python3
"""Refuses a co_return whose operand is an lvalue the coroutine does not own:
a data member, a reference (a parameter or a local) to something that outlives
the coroutine, a member reached through `.` or `->`, an element (`a[i]`), or
what a pointer or iterator points at (`*it`), as it stands.

QCoro's task promise takes the operand as a forwarding reference and moves from
it (`return_value(U &&value) { mValue = std::move(value); }`), so with any
compiler an lvalue operand is emptied: `co_return m_numbers;` has emptied a
member that the object still needed, and `auto &numbers = m_byPerson[id];
co_return numbers;` emptied stored phone numbers the same way. Returning a
copy says what is meant: `co_return QString(m_name);`; a part of a local that
may be given away says so: `co_return std::move(reply.body);`. By-value
parameters and locals belong to the coroutine, and const references cannot be
moved from: both pass. A call's result is not looked into.

Usage: co_return_check.py <folder or file>...   (exit status 1 on findings)
"""
import os
import re
import sys

SOURCE_SUFFIXES = ('.cpp', '.h', '.hpp', '.cc')
CONTROL_KEYWORDS = {'if', 'for', 'while', 'switch', 'catch', 'return', 'co_await', 'co_return', 'sizeof'}
CO_RETURN = re.compile(r'\bco_return\b')
IDENTIFIER = re.compile(r'[A-Za-z_]\w*')


def strip_comments_and_strings(text):
    """Blanks comments and literals, keeping every offset and newline."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(')' + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            j = min(j + 1, n)
            out.append(c + ' ' * (j - i - 2) + c if j - i >= 2 else text[i:j])
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def matching_open(text, close):
    """Offset of the '(' that closes at `close`, or -1."""
    depth = 0
    for i in range(close, -1, -1):
        if text[i] == ')':
            depth += 1
        elif text[i] == '(':
            depth -= 1
            if depth == 0:
                return i
    return -1


def body_signature(text, brace):
    """The parameter list of the function or lambda whose body opens at
    `brace`, as (start, end) offsets inside the parentheses; None for any
    other block (control statements, classes, initialisers)."""
    head = text[:brace].rstrip()
    # Qualifiers and a trailing return type between ')' and '{'.
    m = re.search(r'\)\s*((?:const|mutable|noexcept|override|final|&&|&|->\s*[\w:<>,\s*&]+)\s*)*$', head)
    if not m:
        return None
    close = head.rfind(')', 0, m.start() + 1)
    open_ = matching_open(head, close)
    if open_ < 0:
        return None
    before = head[:open_].rstrip()
    word = re.search(r'([A-Za-z_]\w*)$', before)
    if word and word.group(1) in CONTROL_KEYWORDS:
        return None
    return open_ + 1, close


def split_top_level(params):
    parts, current, depth = [], [], 0
    for c in params:
        if c in '<([{':
            depth += 1
        elif c in '>)]}':
            depth -= 1
        if c == ',' and depth == 0:
            parts.append(''.join(current))
            current = []
        else:
            current.append(c)
    parts.append(''.join(current))
    return parts


def is_mutable_reference(declarator):
    """A declaration such as `QString &name` or `auto &name`: an lvalue
    reference that is not to const."""
    return re.search(r'(?<!&)&(?!&)', declarator) is not None and not re.search(r'\bconst\b', declarator)


def mutable_reference_parameters(params):
    names = set()
    for part in split_top_level(params):
        declarator = part.split('=')[0].strip()
        words = IDENTIFIER.findall(declarator)
        if len(words) >= 2 and is_mutable_reference(declarator):
            names.add(words[-1])
    return names


def enclosing_function(text, offset):
    """(parameter list, body start) of the innermost function or lambda
    around `offset`, or None."""
    stack = []
    for i in range(offset):
        if text[i] == '{':
            stack.append(i)
        elif text[i] == '}' and stack:
            stack.pop()
    for brace in reversed(stack):
        signature = body_signature(text, brace)
        if signature:
            return text[signature[0]:signature[1]], brace
    return None


def is_local_mutable_reference(body, name):
    for m in re.finditer(r'(?<!&)&\s*' + re.escape(name) + r'\s*[={(]', body):
        start = max(body.rfind(c, 0, m.start()) for c in ';{}(,') + 1
        if is_mutable_reference(body[start:m.end()]):
            return True
    return False


def is_const_local(body, name):
    """A local declared const (`const Reply reply = ...`): nothing of it can be
    moved from."""
    return re.search(r'\bconst\b[^;{}()=]*?\b' + re.escape(name) + r'\s*[=({]', body) is not None


def operand_at(code, start):
    """The operand of the co_return whose keyword ends at `start`: the text up
    to the `;` outside any brackets."""
    depth = 0
    for i in range(start, len(code)):
        c = code[i]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        elif c == ';' and depth == 0:
            return code[start:i].strip()
    return ''


def without_outer_parentheses(expression):
    while expression.startswith('(') and expression.endswith(')') and matching_open(expression, len(expression) - 1) == 0:
        expression = expression[1:-1].strip()
    return expression


def conditional_branches(expression):
    """The two results of a top-level `c ? a : b`, or None."""
    depth, question = 0, -1
    for i, c in enumerate(expression):
        if c in '([{<':
            depth += 1
        elif c in ')]}>':
            depth -= 1
        elif depth == 0 and c == '?' and question < 0:
            question = i
        elif depth == 0 and c == ':' and question >= 0 and expression[i - 1] != ':' and \
                expression[i + 1:i + 2] != ':':
            return expression[question + 1:i].strip(), expression[i + 1:].strip()
    return None


# A name, then any number of members and elements, ending in one of them.
ACCESS_PATH = re.compile(r'^(?:this\s*->\s*)?[A-Za-z_]\w*(?:\s*(?:\.|->)\s*[A-Za-z_]\w*|\s*\[[^\]]*\])+$')
NAME = re.compile(r'^(?:this\s*->\s*)?([A-Za-z_]\w*)$')


def problem(code, at, expression):
    """Why the operand would be moved from, or None."""
    expression = without_outer_parentheses(expression)
    branches = conditional_branches(expression)
    if branches:
        for branch in branches:
            found = problem(code, at, branch)
            if found:
                return found
        return None
    root = re.match(r'^\*?\s*([A-Za-z_]\w*)', expression)
    function = enclosing_function(code, at)
    if root and function and is_const_local(code[function[1]:at], root.group(1)):
        return None
    if expression.startswith('*'):
        return f"co_return of what '{expression[1:].strip()}' points at: QCoro moves from it; return a copy"
    if ACCESS_PATH.match(expression):
        return f"co_return of '{expression}', a part of another object: QCoro moves from it; " \
               "return a copy (or std::move a part of a local)"
    name = NAME.match(expression)
    if not name:
        return None
    name = name.group(1)
    if name.startswith('m_') or expression.startswith('this'):
        return f"co_return of the data member '{name}': QCoro moves from it; return a copy"
    if not function:
        return None
    params, body_start = function
    if name in mutable_reference_parameters(params) or is_local_mutable_reference(code[body_start:at], name):
        return f"co_return of the reference '{name}': QCoro moves from what it refers to; return a copy"
    return None


def findings(path, text):
    code = strip_comments_and_strings(text)
    for m in CO_RETURN.finditer(code):
        found = problem(code, m.start(), operand_at(code, m.end()))
        if found:
            yield (path, code.count('\n', 0, m.start()) + 1, found)


def sources(arguments):
    for argument in arguments:
        if os.path.isfile(argument):
            yield argument
            continue
        for folder, folders, files in os.walk(argument):
            folders[:] = [f for f in folders if f not in ('node_modules', 'build')]
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, name)


def main(arguments):
    if not arguments:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    found = 0
    for path in sources(arguments):
        with open(path, encoding='utf-8', errors='replace') as source:
            text = source.read()
        for where, line, message in findings(path, text):
            print(f'{where}:{line}: {message}')
            found += 1
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
