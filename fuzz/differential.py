#!/usr/bin/env python3
"""Differential check of two tarnic builds: generates sources (valid
programs, programs with semantic errors, mutated and cut programs, token
soup, overlong tokens, CR and CRLF line ends, comments left open, comments
holding NUL bytes and longer than the scanner's reads), adds
the examples and generated benchmark sources, runs both programs on each
with and without -l, and compares standard output, standard error, exit
code, .mic and listing byte for byte.

Usage: fuzz/differential.py OLD NEW [--count N] [--seed S] [--keep DIR]
Exit status 1 when any case differs; the differing cases are listed (and
kept in DIR with --keep)."""
import argparse
import glob
import os
import random
import shutil
import subprocess
import sys
import tempfile

# Source generation: random choices from one generator, seeded per run.
rng = random.Random(1)

KEYWORDS = """program end equ org nop halt jmpz jmap ldcount loop ret call jump asr asl lsr lsl
lduflag ldmflag uflag mflag ldir ldmar mem comp incr decr not neg and or notrs xor xnor
ira0 ira1 ira2 ira3 irb0 irb1 irb2 irb3 rq uz nuz mz nmz uv nuv mv nmv un nun mn nmn uc nuc mc nmc
usg usge msg msge uss usse mss msse uug uuge mug muge uus uuse mus muse""".split()
CONDS = KEYWORDS[KEYWORDS.index('uz'):]
DYAD = ['+', '-', 'and', 'or', 'notrs', 'xor', 'xnor']
UN = ['incr', 'decr', 'not', 'neg']
IRA = ['ira0', 'ira1', 'ira2', 'ira3']
IRB = ['irb0', 'irb1', 'irb2', 'irb3']
NAMES = ['acc', 'L1', 'L2', 'loop1', 'x', 'tmp', 'Start', 'a_b', 'verylongname_123456', 'abcdefghijklmno',
         'abcdefghijklmnop', 'ACC', 'q', 'pp', 'r', 'ra', 'r1x', 'ira5', 'irb', 'k9']


def case(w):
    r = rng.random()
    if r < 0.6: return w
    if r < 0.8: return w.upper()
    return ''.join(c.upper() if rng.random() < .5 else c for c in w)


def reg():
    r = rng.random()
    if r < 0.85: return case('r%d' % rng.randint(0, 63))
    return case(rng.choice(['r64', 'r99', 'r100', 'r000012', 'r4294967296', 'r99999999999999999999', 'r2147483647', 'r2147483648']))


def num():
    r = rng.random()
    if r < 0.5: return str(rng.randint(0, 300))
    if r < 0.65: return '$' + case('%x' % rng.randint(0, 0xfffff))
    if r < 0.8: return '%' + '%o' % rng.randint(0, 0o7777)
    return rng.choice(['4095', '4096', '65535', '65536', '4294967295', '4294967296', '99999999999999999999',
                       '$ffffffffff', '%77777777777777', '0', '00012'])


def name():
    return case(rng.choice(NAMES))


CONSTS = ['acc', 'x', 'tmp', 'k9', 'a_b', 'abcdefghijklmno', 'abcdefghijklmnoXYZ']


def cname():
    """Mostly a name that the program defines as a constant."""
    return case(rng.choice(CONSTS)) if rng.random() < 0.9 else name()


def operand():
    r = rng.random()
    if r < 0.45: return reg()
    if r < 0.55: return case('rq')
    if r < 0.62: return case(rng.choice(IRA))
    if r < 0.7: return case(rng.choice(IRB))
    if r < 0.76: return case('mem')
    if r < 0.82: return case(rng.choice(['uflag', 'mflag']))
    if r < 0.92: return num()
    return cname()


def dest():
    r = rng.random()
    if r < 0.5: return reg()
    return rng.choice([case('rq'), case(rng.choice(IRA)), case(rng.choice(IRB)), case('mem'),
                       case('uflag'), case('mflag'), cname()])

LABELS = ['L1', 'L2', 'loop1', 'Start', 'q', 'pp', 'verylongname_123456', 'abcdefghijklmnop', 'abcdefghijklmnoQ', 'ra', 'r1x', 'ira5']


def target():
    return case(rng.choice(LABELS)) if rng.random() < 0.7 else num()


def gap():
    """What may stand between a keyword and its "(" or a destination and its "="."""
    r = rng.random()
    if r < 0.5: return ''
    if r < 0.7: return ' '
    return rng.choice(['\t', '  ', ' ' * 9, '\n', '\r\n', '\r', ' { c } ', '{\n}', ' \n '])


def op(word):
    return word + gap() + '('


def microop():
    k = rng.randrange(22)
    if k == 0: return case(rng.choice(['nop', 'halt', 'jmpz', 'jmap', 'ret', 'ldir', 'ldmar', 'lduflag', 'ldmflag']))
    if k == 1: return op(case('ldcount')) + num() + ')'
    if k == 2: return op(case('loop')) + target() + ')'
    if k == 3: return op(case('ret')) + case(rng.choice(CONDS)) + ')'
    if k == 4: return op(case(rng.choice(['call', 'jump']))) + target() + ')'
    if k == 5: return op(case(rng.choice(['call', 'jump']))) + target() + ', ' + case(rng.choice(CONDS)) + ')'
    if k == 6: return case(rng.choice(['asr', 'asl', 'lsr', 'lsl']))
    if k == 7: return op(case(rng.choice(UN))) + (reg() if rng.random() < .6 else case(rng.choice(IRB + ['rq']))) + ')'
    if k == 8: return op(case('comp')) + operand() + ',' + operand() + ')'
    if k in (9, 10, 11, 12, 13): return dest() + gap() + '= ' + operand() + ' ' + case(rng.choice(DYAD)) + ' ' + operand()
    d = dest()
    while d.lower().startswith('ira') and rng.random() < 0.9: d = dest()
    o = operand()
    if d.lower() in ('mem', 'uflag', 'mflag'):
        while o.lower() in ('mem', 'uflag', 'mflag') and rng.random() < 0.95: o = operand()
    return d + gap() + '= ' + o


def ws():
    r = rng.random()
    if r < 0.7: return ' '
    if r < 0.8: return ''
    if r < 0.9: return '\t'
    return ' ' * rng.randint(2, 12)

EOLS = ['\n', '\r\n', '\r']


def statement():
    r = rng.random()
    if r < 0.03: return case('equ') + ' ' + name() + ' ' + rng.choice([reg(), case('rq'), case(rng.choice(IRA)), case(rng.choice(IRB)), num(), name()]) + \
        (gap() + '= ' + operand() if rng.random() < 0.2 else '')
    if r < 0.1: return case('org') + ' ' + num()
    s = ''
    if rng.random() < 0.2: s = case(rng.choice(LABELS)) + ws() + ':' + ws()
    ops = [microop() for _ in range(rng.choice([1, 1, 1, 2, 2, 3]))]
    return s + (ws() + ',' + ws()).join(ops)


def program():
    """A program: constants first, then statements with labels, comments and mixed line ends."""
    eol = rng.choice(EOLS) if rng.random() < 0.8 else None
    parts = ['{ test }' if rng.random() < 0.3 else '', case('program') + (' ' + name() if rng.random() < 0.5 else '')]
    stmts = [case('equ') + ' ' + case(c) + ' ' + rng.choice([reg(), case('rq'), case(rng.choice(IRA)), case(rng.choice(IRB))])
             for c in CONSTS[:-1] if rng.random() < 0.7]
    stmts += [statement() for _ in range(rng.randint(1, 25))]
    body = []
    for i, s in enumerate(stmts):
        sep = ';' if i < len(stmts) - 1 else ''
        e = eol or rng.choice(EOLS)
        lead = ws() if rng.random() < 0.3 else ''
        com = (' { c%d }' % i) if rng.random() < 0.1 else ''
        if rng.random() < 0.05: com = ' {multi' + e + 'line' + e + 'comment}'
        if rng.random() < 0.03: com = ' {' + comment_text(rng.randint(0, 40)) + '}'
        if rng.random() < 0.3 and sep:
            body.append(lead + s + ws() + sep + com + e)
        else:
            body.append(lead + s + com + e + (sep + ' ' if sep else ''))
    e = eol or '\n'
    return parts[0] + e + parts[1] + e + ''.join(body) + case('end') + e

TOKS = KEYWORDS + ['(', ')', '+', '-', ',', ':', '=', ';', ';', ';', '{', '}', '\n', '\r\n', '\r', ' ', '\t', '#', '@',
                   '\xe9', '\x00', '*', '.', '!', '"', '$', '%', '$g', '%9', 'r', '_x', '9abc', 'r12abc']


def tokens_of(text):
    """Words and single other characters, separators kept."""
    out, cur = [], ''
    for c in text:
        if c.isalnum() or c in '_$%':
            cur += c
        else:
            if cur: out.append(cur); cur = ''
            out.append(c)
    if cur: out.append(cur)
    return out


def mutate(text):
    """One to four deletions, insertions, replacements, cuts or swaps of tokens."""
    t = tokens_of(text)
    for _ in range(rng.randint(1, 4)):
        if not t: break
        i = rng.randrange(len(t))
        m = rng.randrange(7)
        if m == 0: del t[i]
        elif m == 1: t.insert(i, rng.choice(TOKS))
        elif m == 2: t[i] = rng.choice(TOKS)
        elif m == 3: t.insert(i, t[rng.randrange(len(t))])
        elif m == 4: t = t[:i]
        elif m == 5: t.insert(i, case(rng.choice(KEYWORDS)) + ' ')
        else:
            j = rng.randrange(len(t)); t[i], t[j] = t[j], t[i]
    return ''.join(t)


COMMENT_BYTES = ['x', ' ', '\x00', '\x00', '\r', '\n', '\r\n', '{', '\xe9', ';', 'nop']


def comment_text(pieces):
    """Comment text without its "}": NUL bytes and line ends of every kind among other bytes."""
    return ''.join(rng.choice(COMMENT_BYTES) for _ in range(pieces))


def long_comment():
    """A program with a comment longer than one read of the scanner (64 KiB), maybe left open."""
    size = rng.choice([65530, 65536, 70000, 140000, 300000])
    text = comment_text(size // 3)
    src = program()
    cut = src.find('\n') + 1
    closing = '}' if rng.random() < 0.8 else ''
    return src[:cut] + '{' + text + closing + src[cut:]


def soup():
    """Random tokens and characters."""
    return ''.join(rng.choice(TOKS) + rng.choice(['', ' ', ' ', '\n']) for _ in range(rng.randint(1, 60)))


def longtok():
    """A token around the name length limit or the scanner's token limit."""
    k = rng.choice([14, 15, 16, 200, 300, 8000, 8181, 8189, 8190, 8191, 8192, 8199, 8200, 9000, 70000, 200000])
    kind = rng.randrange(6)
    t = {0: 'a' * k, 1: 'r' + '1' * k, 2: '9' * k, 3: '$' + 'f' * k, 4: ' ' * k, 5: 'r' + '1' * k}[kind]
    if kind in (0, 5):  # as a destination, with the "=" in all its spacings
        return case('program') + ' ' + t + gap() + rng.choice(['', ' ', '  ']) + '= r1; nop end\n'
    return case('program') + ' ' + 'r1 = ' + t + rng.choice(['', ' ', '  ']) + '; nop end\n'


def generate(count, seed):
    """The generated sources, as (name, bytes)."""
    global rng
    rng = random.Random(seed)
    for i in range(count):
        r = rng.random()
        if r < 0.5:
            src = program()
        elif r < 0.85:
            src = mutate(program())
        elif r < 0.92:
            src = case('program ') + soup() + rng.choice(['', ' end', ' end\n'])
        elif r < 0.96:
            src = soup()
        elif r < 0.99:
            src = longtok()
        else:
            src = long_comment()
        if rng.random() < 0.03:
            src = src + '{ open comment ' + soup()
        if rng.random() < 0.03:
            src = src[:rng.randrange(len(src) + 1)]
        yield 'g%05d.src' % i, src.encode('latin-1')


def fixed_sources(root):
    """The examples and three generated benchmark sources."""
    for path in sorted(glob.glob(os.path.join(root, 'examples', '*.src'))):
        with open(path, 'rb') as fh:
            yield os.path.basename(path), fh.read()
    for i in (1, 2, 3):
        text = subprocess.run(['awk', '-v', 'n=%d' % (i * 1000), '-v', 'labels=%d' % (i * 7), '-f',
                               os.path.join(root, 'bench', 'gen_source.awk')],
                              capture_output=True, check=True).stdout
        yield 'bench%d.src' % i, text


def outcome(binary, args, source, folder):
    """Everything one run produces."""
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    with open(os.path.join(folder, 'prog.src'), 'wb') as fh:
        fh.write(source)
    run = subprocess.run([binary] + args + ['prog.src'], cwd=folder, capture_output=True)
    files = []
    for name in ('prog.mic', 'prog.lst'):
        path = os.path.join(folder, name)
        files.append(open(path, 'rb').read() if os.path.exists(path) else None)
    return run.stdout, run.stderr, run.returncode, files[0], files[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('old')
    parser.add_argument('new')
    parser.add_argument('--count', type=int, default=3000)
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--keep', help='folder for the sources that differ')
    options = parser.parse_args()
    old, new = os.path.abspath(options.old), os.path.abspath(options.new)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    work = tempfile.mkdtemp()
    folders = [os.path.join(work, 'old'), os.path.join(work, 'new')]
    for folder in folders:
        os.mkdir(folder)
    cases = differing = 0
    try:
        for name, source in list(fixed_sources(root)) + list(generate(options.count, options.seed)):
            for args in ([], ['-l']):
                cases += 1
                if outcome(old, args, source, folders[0]) != outcome(new, args, source, folders[1]):
                    differing += 1
                    print('differs: %s %s' % (' '.join(args), name))
                    if options.keep:
                        os.makedirs(options.keep, exist_ok=True)
                        with open(os.path.join(options.keep, name), 'wb') as fh:
                            fh.write(source)
    finally:
        shutil.rmtree(work)
    print('%d runs compared, %d differ' % (cases, differing))
    return 1 if differing else 0


if __name__ == '__main__':
    sys.exit(main())
